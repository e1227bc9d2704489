#pragma once

#include "platform/win32/Win32MessageWindow.h"

#include <functional>

namespace vrx::platform {

// Tells when the user's Windows session locks its screen (Win+L, the screen saver's lock):
// a WTS session notification, delivered through the message loop of the thread that made
// this object.
class Win32SessionLock {
public:
    // Throws std::runtime_error when the window cannot be made.
    explicit Win32SessionLock(std::function<void()> onLock);
    ~Win32SessionLock();
    Win32SessionLock(const Win32SessionLock&) = delete;
    Win32SessionLock& operator=(const Win32SessionLock&) = delete;

private:
    std::function<void()> onLock_;
    win32::MessageWindow window_; // after onLock_: it may deliver as soon as it exists
    bool registered_ = false;
};

} // namespace vrx::platform
