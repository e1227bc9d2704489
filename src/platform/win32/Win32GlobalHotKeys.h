#pragma once

#include "platform/GlobalHotKeys.h"
#include "platform/win32/Win32MessageWindow.h"

#include <functional>
#include <set>
#include <vector>

namespace vrx::platform {

// Global hot keys on Windows: RegisterHotKey on a message-only window of the calling thread,
// whose message loop delivers WM_HOTKEY. There is no descriptor: setWakeUp() learns of the
// presses. Make and use it on the thread that runs the message loop.
class Win32GlobalHotKeys final : public GlobalHotKeys {
public:
    Win32GlobalHotKeys(); // throws std::runtime_error when the window cannot be made
    ~Win32GlobalHotKeys() override;

    bool registerHotKey(int id, unsigned modifiers, unsigned virtualKey) override;
    void unregisterHotKey(int id) override;
    void unregisterAll() override;
    int eventFd() const override { return -1; }
    void setWakeUp(std::function<void()> wake) override { wake_ = std::move(wake); }
    std::vector<int> takePressed() override;

private:
    bool onMessage(UINT message, WPARAM wParam);

    win32::MessageWindow window_;
    std::set<int> registered_;
    std::vector<int> pressed_;
    std::function<void()> wake_;
};

} // namespace vrx::platform
