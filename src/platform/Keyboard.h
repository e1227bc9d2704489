#pragma once

#include "platform/VirtualKey.h"

#include <cstdint>

namespace vrx::platform {

// Flags of a key event, with the values of Windows' keybd_event.
inline constexpr std::uint32_t kKeyEventExtendedKey = 0x0001;
inline constexpr std::uint32_t kKeyEventKeyUp = 0x0002;

// Answer of Keyboard::keyScan when the active layout has no key for a character.
inline constexpr std::int16_t kNoKey = -1;

// Shift-state bits in the high byte of a Keyboard::keyScan answer.
inline constexpr int kShiftStateShift = 0x01;
inline constexpr int kShiftStateCtrl = 0x02;
inline constexpr int kShiftStateAlt = 0x04;

// The keyboard as the auto-complete logic sees it: the active layout, the lock keys and
// synthetic key events. Implemented by the X11 backend and by RecordingPlatform in tests.
//
// Characters without a key: when keyScan answers kNoKey, the parser emits an event with the
// virtual key vk::Packet whose scan-code field holds the whole Unicode code point, and the
// key-stroke sender hands that event to typeCharacter() instead of sendKeyEvent(). A backend
// never sees vk::Packet in sendKeyEvent().
class Keyboard {
public:
    virtual ~Keyboard() = default;

    // The key and shift state that type `character` (a Unicode code point) on the layout
    // active now, like Windows' VkKeyScan: the low byte is a Windows virtual-key code (letters
    // 0x41-0x5A, digits 0x30-0x39, space, the Oem codes of VirtualKey.h, ...), the high byte
    // holds kShiftState* bits. Only report modifiers that pressing vk::Shift, vk::Control and
    // vk::Menu reproduces; a character reachable only through other levels (AltGr, level 5)
    // or on a key without a virtual-key code is answered kNoKey, so it is typed by
    // typeCharacter(). Control characters: '\b', '\t', '\r' map to Back, Tab, Return.
    virtual std::int16_t keyScan(char32_t character) = 0;

    // The layout's scan code for a virtual key (MapVirtualKey, virtual key to scan code);
    // 0 when the key has none. Only the low byte is ever sent.
    virtual int scanCode(VirtualKey key) = 0;

    // Whether the toggle of a lock key (vk::Capital, vk::NumLock, vk::Scroll) is on now.
    virtual bool isLockOn(VirtualKey key) = 0;

    // One key-down or key-up (flags: kKeyEventKeyUp for up; kKeyEventExtendedKey is set on
    // every event the sender makes and may be ignored by a backend). Keys are sent whether
    // or not they are down already; a key-up of a key that is not down is harmless.
    virtual void sendKeyEvent(VirtualKey key, std::uint8_t scanCode, std::uint32_t flags) = 0;

    // Types one character (Unicode code point) as a whole stroke, for characters keyScan
    // answered kNoKey for. X11: temporarily maps the character's keysym to a spare keycode,
    // presses and releases it, and restores the keycode.
    virtual void typeCharacter(char32_t character) = 0;
};

} // namespace vrx::platform
