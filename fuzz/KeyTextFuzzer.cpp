// Parses arbitrary bytes as key text and plays the result on the recording double: nothing
// may crash, every character is carried whole, parsing is a pure function of the text and
// the lock states, modifier presses and releases balance, and plain text types as itself.
#include "KeyTextChecks.h"
#include "autocomplete/KeyStrokeSender.h"
#include "autocomplete/KeyTextParser.h"
#include "common/Utf8.h"
#include "support/RecordingPlatform.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace vrx::autocomplete;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    vrx::platform::RecordingPlatform desk;
    desk.addWindow(1, "Target");
    desk.foreground = 1;
    desk.unmapped.insert(U'q'); // one ASCII letter goes the no-key way too
    // The "_ON"/"_OFF" names depend on the lock states; vary them with the input.
    desk.locks[vrx::platform::vk::Capital] = size & 1;
    desk.locks[vrx::platform::vk::NumLock] = size & 2;
    desk.locks[vrx::platform::vk::Scroll] = size & 4;

    const auto events = ParseKeyText(text, desk);
    if (ParseKeyText(text, desk) != events)
        std::abort();
    vrx::fuzz::checkEvents("fuzz_keytext", events);
    if (vrx::fuzz::isPlainText(text) && vrx::fuzz::typedText(events) != text)
        vrx::fuzz::fail("fuzz_keytext", "plain text is not typed as it is");

    long long rounds = 1;
    for (const auto& e : events) {
        if (e.byVirtualKey == vrx::platform::vk::Packet && e.iMarker == kMarkerPlain &&
            (e.iScanCode < 0 || e.iScanCode > 0x10FFFF))
            std::abort();
        if (e.iMarker == kMarkerRepeat && e.iCount > 1) // saturates: nested counts overflow
            rounds = std::min(rounds * e.iCount, 1'000'000LL);
    }

    // Without brackets every character is exactly one stroke.
    if (text.find('<') == std::string::npos) {
        size_t characters = 0;
        for (size_t i = 0; i < text.size(); i += vrx::decodeUtf8Char(text, i).length)
            ++characters;
        size_t strokes = 0;
        for (const auto& e : events)
            strokes += e.iAction == kActionStroke && e.iMarker == kMarkerPlain;
        if (strokes != characters)
            std::abort();
    }

    if (rounds <= 1000) { // a huge repeat count types for as long as it says
        CKeyStrokeSender sender(text, {desk, desk, desk});
        sender.SetCheckTarget(true);
        sender.SetTargetTitle("Target");
        sender.SetRefocus(true, 1);
        sender.SetKeyDelay(true, 1);
        if (!sender.Play())
            std::abort(); // the target stays in front, so the whole list plays
    }
    return 0;
}
