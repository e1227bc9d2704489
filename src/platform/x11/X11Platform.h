#pragma once

#include "platform/Keyboard.h"
#include "platform/WindowSystem.h"
#include "platform/x11/X11Display.h"
#include "platform/x11/X11Keyboard.h"
#include "platform/x11/X11WindowList.h"

#include <array>
#include <memory>
#include <set>
#include <string>

namespace vrx::platform {

// The keyboard and window system of an X11 desktop: XTest key events in the current XKB
// layout and group, EWMH for the window list, the active window and activation.
//
// A typing run starts with the first key event (or beginTyping) and ends with endTyping or
// the destructor. At its start the keys that still hold a modifier down (the hot key's Alt
// or Super) are released and Caps Lock is switched off, so that it cannot invert the text;
// at its end Caps Lock is put back as the user had it. A text that strokes Caps Lock itself
// takes the lock over: the user's state comes back first and the strokes act on it, as they
// would on the real keyboard, and the state the text leaves is kept. Make one X11Platform per
// typing run: it reads the window manager's events only while it is used.
class X11Platform final : public Keyboard, public WindowSystem {
public:
    // Opens `displayName` (empty: $DISPLAY). Throws x11::X11Unavailable with the reason
    // when there is no usable X display (not set, Wayland only, refused).
    explicit X11Platform(const std::string& displayName = {});
    ~X11Platform() override;

    void beginTyping();
    void endTyping();
    // Milliseconds to wait around the remapping of a spare keycode (see typeCharacter).
    void setRemapSettleMs(int ms) { m_settleMs = ms; }

    // Keyboard
    std::int16_t keyScan(char32_t character) override;
    int scanCode(VirtualKey key) override;
    bool isLockOn(VirtualKey key) override;
    void sendKeyEvent(VirtualKey key, std::uint8_t scanCode, std::uint32_t flags) override;
    void typeCharacter(char32_t character) override;

    // WindowSystem
    WindowHandle foregroundWindow() override;
    bool setForegroundWindow(WindowHandle window) override;
    std::vector<WindowHandle> topLevelWindows() override;
    std::string windowText(WindowHandle window) override;
    std::string windowClassName(WindowHandle window) override;
    std::vector<std::string> childWindowTexts(WindowHandle window) override;

    // For tests and diagnostics.
    x11::X11Keyboard& keyboard() { return m_keyboard; }
    Display* display() const { return m_display.get(); }

private:
    void loadVirtualKeys();
    void press(KeyCode keycode);
    void release(KeyCode keycode);
    const x11::X11WindowInfo* cached(WindowHandle window) const;
    void waitForTypedWindows();

    x11::X11Display m_display;
    x11::X11Keyboard m_keyboard;
    x11::X11WindowList m_windows;

    // Virtual key <-> keycode of the current layout, and the level a named key sits at.
    std::array<KeyCode, 256> m_vkKeycode{};
    std::array<x11::KeyLevel, 256> m_vkLevel{};
    std::array<bool, 256> m_vkNumLock{};
    std::array<VirtualKey, 256> m_keycodeVk{};

    bool m_typing = false;
    bool m_capsWasOn = false;
    bool m_capsByText = false; // the text sent a Caps Lock stroke
    std::set<KeyCode> m_down;  // keys this run pressed and has not released
    int m_settleMs = 20;
    std::set<WindowHandle> m_remapTargets; // windows that got remapped characters
    std::vector<x11::X11WindowInfo> m_lastList;
};

} // namespace vrx::platform
