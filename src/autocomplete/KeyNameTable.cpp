/*
 * Resolves one key name of key text into what the parser should do with it: fill a key event,
 * press modifiers, repeat, delay or nothing. END_REPEAT and the numbered names are checked first,
 * and then the fixed table is searched in order by exact name. Scan codes and lock states are read
 * from the keyboard at lookup time, so the same text can give different events under another
 * layout or lock state.
 */
#include "autocomplete/KeyNameTable.h"

#include <array>
#include <string>

namespace vrx::autocomplete {

namespace {

namespace vk = platform::vk;

// None for ordinary keys; On or Off turn the entry into a no-op when the lock already matches.
enum class LockRequest { None, On, Off };

// Entries that are not keys give only a name and a class; the key defaults to 0 with a plain
// stroke.
struct KeyName {
    std::string_view name;
    KeyNameClass cls;
    platform::VirtualKey key = 0;
    std::int32_t action = kActionStroke;
    std::int32_t marker = kMarkerPlain;
    LockRequest lock = LockRequest::None;
};

// The _LOCK and _UNLOCK entries press or release the modifier alone and carry the markers the
// sender uses to hold it down. Modifier names such as SHIFT carry only a class, and the parser
// emits their events itself.
constexpr std::array<KeyName, 43> kNames{{
    {"ENTER", KNC_KEY, vk::Return},
    {"BACK", KNC_KEY, vk::Back},
    {"TAB", KNC_KEY, vk::Tab},
    {"SHIFT", KNC_SHIFT},
    {"CTRL", KNC_CTRL},
    {"ALT", KNC_ALT},
    {"CTRL+ALT", KNC_CTRL_ALT},
    {"CTRL+SHIFT", KNC_CTRL_SHIFT},
    {"CTRL+ALT+SHIFT", KNC_CTRL_ALT_SHIFT},
    {"ALT+SHIFT", KNC_ALT_SHIFT},
    {"CTRL_LOCK", KNC_KEY, vk::Control, kActionPress, kMarkerCtrlLock},
    {"CTRL_UNLOCK", KNC_KEY, vk::Control, kActionRelease, kMarkerCtrlUnlock},
    {"ALT_LOCK", KNC_KEY, vk::Menu, kActionPress, kMarkerAltLock},
    {"ALT_UNLOCK", KNC_KEY, vk::Menu, kActionRelease, kMarkerAltUnlock},
    {"SHIFT_LOCK", KNC_KEY, vk::Shift, kActionPress, kMarkerShiftLock},
    {"SHIFT_UNLOCK", KNC_KEY, vk::Shift, kActionRelease, kMarkerShiftUnlock},
    {"PAUSE", KNC_KEY, vk::Pause},
    {"CAPSLOCK", KNC_KEY, vk::Capital},
    {"CAPSLOCK_ON", KNC_KEY, vk::Capital, kActionStroke, kMarkerPlain, LockRequest::On},
    {"CAPSLOCK_OFF", KNC_KEY, vk::Capital, kActionStroke, kMarkerPlain, LockRequest::Off},
    {"ESC", KNC_KEY, vk::Escape},
    {"PAGEUP", KNC_KEY, vk::Prior},
    {"PAGEDOWN", KNC_KEY, vk::Next},
    {"END", KNC_KEY, vk::End},
    {"HOME", KNC_KEY, vk::Home},
    {"LEFT", KNC_KEY, vk::Left},
    {"UP", KNC_KEY, vk::Up},
    {"RIGHT", KNC_KEY, vk::Right},
    {"DOWN", KNC_KEY, vk::Down},
    {"PRINTSCRN", KNC_KEY, vk::Snapshot},
    {"INSERT", KNC_KEY, vk::Insert},
    {"DELETE", KNC_KEY, vk::Delete},
    {"LWIN", KNC_KEY, vk::LWin},
    {"RWIN", KNC_KEY, vk::RWin},
    {"APPS", KNC_KEY, vk::Apps},
    {"NUMLOCK", KNC_KEY, vk::NumLock},
    {"NUMLOCK_ON", KNC_KEY, vk::NumLock, kActionStroke, kMarkerPlain, LockRequest::On},
    {"NUMLOCK_OFF", KNC_KEY, vk::NumLock, kActionStroke, kMarkerPlain, LockRequest::Off},
    {"SCROLLLOCK", KNC_KEY, vk::Scroll},
    {"SCROLLLOCK_ON", KNC_KEY, vk::Scroll, kActionStroke, kMarkerPlain, LockRequest::On},
    {"SCROLLLOCK_OFF", KNC_KEY, vk::Scroll, kActionStroke, kMarkerPlain, LockRequest::Off},
    {"REPEAT", KNC_REPEAT, 0, kActionStroke, kMarkerRepeat},
    {"DELAY", KNC_DELAY, 0, kActionStroke, kMarkerDelay},
}};

// "NUMPAD0".."NUMPAD9" and "F1".."F12": the numbered names. Returns 0 when `name` is none.
platform::VirtualKey numberedKey(std::string_view name) {
    // "NUMPAD3" gives vk::Numpad0 + 3 and "F5" gives vk::F1 + 4, while "F13", "F0" and "NUMPAD03"
    // match nothing and fall through to the table.
    for (int n = 0; n <= 9; ++n)
        if (name == "NUMPAD" + std::to_string(n))
            return static_cast<platform::VirtualKey>(vk::Numpad0 + n);
    for (int n = 1; n <= 12; ++n)
        if (name == "F" + std::to_string(n))
            return static_cast<platform::VirtualKey>(vk::F1 + n - 1);
    return 0;
}

void fillKey(KeyStrokeEvent& event, platform::VirtualKey key, std::int32_t action,
             std::int32_t marker, platform::Keyboard& keyboard) {
    event.byVirtualKey = key;
    event.iAction = action;
    event.iMarker = marker;
    // The scan code comes from the keyboard's current layout.
    event.iScanCode = keyboard.scanCode(key);
}

} // namespace

KeyNameClass LookUpKeyName(std::string_view name, KeyStrokeEvent& event,
                           platform::Keyboard& keyboard) {
    // The action is left as the caller set it.
    if (name == "END_REPEAT") {
        // Only the marker matters; the key fields are not used.
        event.byVirtualKey = 0;
        event.iScanCode = 0;
        event.iMarker = kMarkerEndRepeat;
        return KNC_KEY;
    }
    if (const auto key = numberedKey(name); key != 0) {
        fillKey(event, key, kActionStroke, kMarkerPlain, keyboard);
        return KNC_KEY;
    }
    for (const auto& entry : kNames) {
        if (entry.name != name)
            continue;
        // Only the marker is set; the count comes from the argument the parser reads after the
        // name.
        if (entry.cls == KNC_REPEAT || entry.cls == KNC_DELAY) {
            event.iMarker = entry.marker;
            return entry.cls;
        }
        // Modifier classes return without touching the event.
        if (entry.cls != KNC_KEY)
            return entry.cls;
        // CAPSLOCK_ON gives KNC_NONE when Caps Lock is already on; when it is off, a Caps Lock
        // stroke is filled, which switches it on.
        if (entry.lock != LockRequest::None) {
            const bool on = keyboard.isLockOn(entry.key);
            if (on == (entry.lock == LockRequest::On))
                return KNC_NONE;
        }
        fillKey(event, entry.key, entry.action, entry.marker, keyboard);
        return KNC_KEY;
    }
    // Reached for any name missing from the table, including a lower-case spelling, since
    // comparison is exact.
    return KNC_UNKNOWN;
}

} // namespace vrx::autocomplete
