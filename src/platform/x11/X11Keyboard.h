#pragma once

#include "platform/x11/X11Display.h"

#include <X11/XKBlib.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vrx::platform::x11 {

// Shift levels that synthetic typing may use: none, Shift, AltGr (ISO Level 3), both.
enum class KeyLevel : unsigned { Base = 0, Shift = 1, Level3 = 2, ShiftLevel3 = 3 };

// A key of the current layout and group that produces a wanted keysym or character.
struct KeyPosition {
    KeyCode keycode = 0;
    KeyLevel level = KeyLevel::Base;
    bool numLock = false; // a keypad key: types this only while Num Lock is on
    bool needsShift() const { return static_cast<unsigned>(level) & 1u; }
    bool needsLevel3() const { return static_cast<unsigned>(level) & 2u; }
};

// The keyboard as XTest sees it: the current layout (read with XKB), key injection, the
// lock states, and a spare keycode for keysyms the layout lacks.
class X11Keyboard {
public:
    explicit X11Keyboard(Display* display);
    ~X11Keyboard();
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    // Reads the keyboard map and the current group again (after a layout change).
    void reload();

    // Where the current group types `codepoint` at one of the four levels. Dead keys never
    // count (they would combine with the next key), nor do keypad keys while another key
    // has the character (keypad keys change with Num Lock). Empty when the layout lacks it.
    std::optional<KeyPosition> findCharacter(char32_t codepoint) const;
    // Where the current group has `keysym`; the lowest level wins.
    std::optional<KeyPosition> findKeysym(KeySym keysym) const;
    // The keysym typing `codepoint` (Latin-1 keysyms, named keys such as Tab, else Unicode).
    static KeySym keysymForCharacter(char32_t codepoint);

    // Key events through XTest, flushed at once.
    void press(KeyCode keycode);
    void release(KeyCode keycode);
    // The level's modifier keys pressed (down) or released, Shift first.
    void setLevelModifiers(KeyLevel level, bool down);
    KeyCode level3Keycode() const { return m_level3Keycode; }
    KeyCode shiftKeycode() const { return m_shiftKeycode; }

    // Types `keysym` through a keycode with no symbols. The first time a keysym is needed it
    // is assigned to a spare keycode and typing waits `settleMs`, so that clients pick up the
    // new map before the key arrives; the assignment then stays for the rest of the run (a
    // client that reads the map late must still find it). When every spare keycode is in
    // use, the oldest is reassigned after `beforeReuse` (which waits for the clients) and
    // `settleMs`. False when the map has no spare keycode.
    bool strokeRemapped(KeySym keysym, int settleMs, const std::function<void()>& beforeReuse);
    bool hasRemapped() const { return !m_remapped.empty(); }
    // Gives the spare keycodes back their empty map, after waiting `settleMs` for the
    // clients to handle the keys typed through them, and waits again.
    void restoreRemapped(int settleMs);
    std::size_t spareKeycodeCount() const { return m_spareKeycodes.size(); }

    // Keys that are down now (XQueryKeymap) and carry a modifier: the hot key's Alt or
    // Super, a Shift still held by the user.
    std::vector<KeyCode> modifierKeysDown() const;
    bool isDown(KeyCode keycode) const;

    bool capsLockOn() const;
    bool numLockOn() const;
    bool scrollLockOn() const;
    // Set the Caps Lock or Num Lock latch directly (no key event), as the lock key would.
    void setCapsLock(bool on);
    void setNumLock(bool on);

private:
    KeySym keysymAt(KeyCode keycode, unsigned mods) const;
    unsigned lockedNumLockMods() const;

    Display* m_display;
    XkbDescPtr m_xkb = nullptr;
    unsigned m_group = 0;
    unsigned m_level3Mask = 0;
    KeyCode m_level3Keycode = 0;
    KeyCode m_shiftKeycode = 0;
    std::vector<KeyCode> m_spareKeycodes;               // highest first
    std::vector<std::pair<KeySym, KeyCode>> m_remapped; // oldest first
    unsigned m_numLockMask = 0;
    std::unordered_map<char32_t, KeyPosition> m_characters;
    std::unordered_map<KeySym, KeyPosition> m_keysyms;
};

} // namespace vrx::platform::x11
