// Checks shared by the fuzz targets that parse key text.
#pragma once

#include "autocomplete/KeyTextParser.h"
#include "platform/Keyboard.h"
#include "platform/VirtualKey.h"
#include "support/RecordingPlatform.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace vrx::fuzz {

using autocomplete::KeyStrokeEvent;
namespace vk = platform::vk;

[[noreturn]] inline void fail(const char* target, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", target, why.c_str());
    std::abort();
}

// Every event is well formed, and the modifier presses and releases of plain events balance:
// a release never comes before its press, a key is never pressed more than twice (a pending
// modifier name plus a shifted character), and at the end only what a modifier name left
// pending is still down.
inline void checkEvents(const char* target, const std::vector<KeyStrokeEvent>& events) {
    int depth[3] = {0, 0, 0};
    for (const auto& e : events) {
        if (e.iAction < 0 || e.iAction > 2 || e.iMarker < 0 || e.iMarker > 9)
            fail(target, "malformed event");
        if (e.iMarker == 0 && e.byVirtualKey == vk::Packet &&
            (e.iScanCode < 0 || e.iScanCode > 0x10FFFF))
            fail(target, "character event outside Unicode");
        if (e.iMarker != 0 || e.byVirtualKey < vk::Shift || e.byVirtualKey > vk::Menu ||
            e.iAction == 2)
            continue;
        int& d = depth[e.byVirtualKey - vk::Shift];
        d += e.iAction == 0 ? 1 : -1;
        if (d < 0 || d > 2)
            fail(target, "modifier released before it was pressed, or pressed three times");
    }
    for (int d : depth)
        if (d > 1)
            fail(target, "a modifier is left pressed twice at the end");
}

// What a text field shows after the events are sent to the recording keyboard (US layout).
inline std::string typedText(const std::vector<KeyStrokeEvent>& events) {
    platform::RecordingPlatform desk;
    for (const auto& e : events) {
        if (e.iMarker > 6)
            continue;
        if (e.byVirtualKey == vk::Packet) {
            desk.typeCharacter(static_cast<char32_t>(e.iScanCode));
            continue;
        }
        const auto sc = static_cast<std::uint8_t>(e.iScanCode);
        if (e.iAction != 1)
            desk.sendKeyEvent(e.byVirtualKey, sc, 0);
        if (e.iAction != 0)
            desk.sendKeyEvent(e.byVirtualKey, sc, platform::kKeyEventKeyUp);
    }
    return desk.typedText();
}

// True when `text` holds only printable ASCII and no "<" that could open a key name (all
// key names start with a capital letter), so it must be typed exactly as it is.
inline bool isPlainText(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c < 0x20 || c > 0x7E)
            return false;
        if (c == '<' && i + 1 < text.size() && text[i + 1] >= 'A' && text[i + 1] <= 'Z')
            return false;
    }
    return true;
}

} // namespace vrx::fuzz
