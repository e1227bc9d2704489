/*
 * Test double for the keyboard, the window system and sleeping. It answers queries from a scripted
 * list of windows, a foreground window and lock states. It appends every key event, typed
 * character, sleep and activation to `events`, then calls `onEvent`, through which tests can
 * change the world mid-run. `typedText` replays the recorded key events on the US layout to show
 * what was typed.
 */
#include "support/RecordingPlatform.h"

#include "common/Utf8.h"
#include "platform/UsKeyboardLayout.h"

#include <algorithm>
#include <cstdio>

namespace vrx::platform {

void RecordingPlatform::addWindow(WindowHandle handle, std::string title, std::string className,
                                  std::vector<std::string> childTexts) {
    windows.push_back({handle, std::move(title), std::move(className), std::move(childTexts)});
}

void RecordingPlatform::removeWindow(WindowHandle handle) {
    // Removing the foreground window leaves no foreground window.
    std::erase_if(windows, [&](const FakeWindow& w) { return w.handle == handle; });
    if (foreground == handle)
        foreground = kNoWindow;
}

std::string RecordingPlatform::typedText() const {
    std::string out;
    // The held state of each key, built from the events in order; a key never seen counts as up.
    std::map<VirtualKey, bool> down;
    for (const auto& e : events) {
        if (e.kind == RecordedEvent::Kind::Character) {
            out += encodeUtf8(e.character);
        } else if (e.kind == RecordedEvent::Kind::KeyUp) {
            down[e.key] = false;
        } else if (e.kind == RecordedEvent::Kind::KeyDown) {
            down[e.key] = true;
            // Holding Control or Menu suppresses the character. For example, with Shift down, the
            // A key gives 'A'; with Control down as well, the same key shows as its hex code.
            const char32_t c = (down[vk::Control] || down[vk::Menu])
                                   ? 0
                                   : UsKeyboardLayout::character(e.key, down[vk::Shift]);
            if (c != 0) {
                out += encodeUtf8(c);
            } else if (e.key != vk::Shift && e.key != vk::Control && e.key != vk::Menu) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "[%02X]", e.key);
                out += hex;
            }
        }
    }
    return out;
}

std::int16_t RecordingPlatform::keyScan(char32_t character) {
    // Characters listed in `unmapped` get no key, even when the US layout has one.
    return unmapped.count(character) ? kNoKey : UsKeyboardLayout::keyScan(character);
}

int RecordingPlatform::scanCode(VirtualKey key) {
    return UsKeyboardLayout::scanCode(key);
}

bool RecordingPlatform::isLockOn(VirtualKey key) {
    auto it = locks.find(key);
    // A lock key never toggled counts as off.
    return it != locks.end() && it->second;
}

void RecordingPlatform::sendKeyEvent(VirtualKey key, std::uint8_t scanCode, std::uint32_t flags) {
    const bool up = flags & kKeyEventKeyUp;
    // Only a key-down toggles a lock, so a down-up pair of Caps Lock flips it once.
    if (!up && (key == vk::Capital || key == vk::NumLock || key == vk::Scroll))
        locks[key] = !locks[key];
    RecordedEvent e;
    e.kind = up ? RecordedEvent::Kind::KeyUp : RecordedEvent::Kind::KeyDown;
    e.key = key;
    e.scanCode = scanCode;
    e.flags = flags;
    record(e);
}

void RecordingPlatform::typeCharacter(char32_t character) {
    RecordedEvent e;
    e.kind = RecordedEvent::Kind::Character;
    e.character = character;
    record(e);
}

WindowHandle RecordingPlatform::foregroundWindow() {
    return foreground;
}

bool RecordingPlatform::setForegroundWindow(WindowHandle window) {
    // An unknown window is refused, and nothing is recorded.
    if (!find(window))
        return false;
    foreground = window;
    RecordedEvent e;
    e.kind = RecordedEvent::Kind::Activate;
    e.window = window;
    record(e);
    return true;
}

std::vector<WindowHandle> RecordingPlatform::topLevelWindows() {
    // Counts the listings, so tests can check how often the window list was read.
    ++windowListings;
    std::vector<WindowHandle> out;
    for (const auto& w : windows)
        out.push_back(w.handle);
    return out;
}

std::string RecordingPlatform::windowText(WindowHandle window) {
    const auto* w = find(window);
    // Unknown handles give an empty title; the class name and child texts below work the same way.
    return w ? w->title : std::string();
}

std::string RecordingPlatform::windowClassName(WindowHandle window) {
    const auto* w = find(window);
    return w ? w->className : std::string();
}

std::vector<std::string> RecordingPlatform::childWindowTexts(WindowHandle window) {
    const auto* w = find(window);
    return w ? w->childTexts : std::vector<std::string>();
}

void RecordingPlatform::sleepMs(int milliseconds) {
    RecordedEvent e;
    e.kind = RecordedEvent::Kind::Sleep;
    e.milliseconds = milliseconds;
    record(e);
}

const FakeWindow* RecordingPlatform::find(WindowHandle handle) const {
    // The first window with the handle is returned.
    auto it = std::find_if(windows.begin(), windows.end(),
                           [&](const FakeWindow& w) { return w.handle == handle; });
    return it == windows.end() ? nullptr : &*it;
}

void RecordingPlatform::record(const RecordedEvent& event) {
    // The event is stored before `onEvent` runs, so the callback already sees it in `events`.
    events.push_back(event);
    if (onEvent)
        onEvent(*this, event);
}

} // namespace vrx::platform
