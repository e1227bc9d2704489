#pragma once

#include "platform/Keyboard.h"
#include "platform/WindowSystem.h"

#include <windows.h>

#include <set>
#include <string>
#include <vector>

namespace vrx::platform {

// The keyboard and window system of a Windows desktop: SendInput in the layout of the window
// in front, KEYEVENTF_UNICODE for characters that layout cannot type, and the top-level
// windows of EnumWindows.
//
// A typing run starts with the first key event (or beginTyping) and ends with endTyping or the
// destructor. At its start the modifiers still held (the hot key's Alt or Win) are released
// and Caps Lock is switched off, so that it cannot invert the text; at its end Caps Lock is put
// back as the user had it, unless the text stroked Caps Lock itself. Make one per typing run.
class Win32Platform final : public Keyboard, public WindowSystem {
public:
    Win32Platform();
    ~Win32Platform() override;

    void beginTyping();
    void endTyping();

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

private:
    HKL layout() const;
    void key(WORD vk, bool up);
    void capsStroke();

    bool typing_ = false;
    bool capsWasOn_ = false;
    bool capsByText_ = false;
    std::set<WORD> down_; // keys this run pressed and has not released
};

} // namespace vrx::platform
