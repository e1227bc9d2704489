#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vrx::platform {

// Identity of a top-level or child window (X11: the client window id). 0 is no window.
using WindowHandle = std::uintptr_t;
inline constexpr WindowHandle kNoWindow = 0;

// The window queries of the key-stroke sender and the auto-fill flow. All texts are UTF-8.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // The window that has the keyboard focus now (X11: _NET_ACTIVE_WINDOW), or kNoWindow.
    virtual WindowHandle foregroundWindow() = 0;

    // Brings a window to the front and gives it the focus (X11: _NET_ACTIVE_WINDOW client
    // message). Returns false when the request could not be made (no such window).
    virtual bool setForegroundWindow(WindowHandle window) = 0;

    // The application top-level windows in the window system's order (X11:
    // _NET_CLIENT_LIST), not frames or helper windows.
    virtual std::vector<WindowHandle> topLevelWindows() = 0;

    // The window's title, whole (X11: _NET_WM_NAME, else WM_NAME); "" when it has none or
    // the window is gone.
    virtual std::string windowText(WindowHandle window) = 0;

    // The window's class name (X11: the class part of WM_CLASS); "" when it has none.
    virtual std::string windowClassName(WindowHandle window) = 0;

    // Texts of the window's child windows, in order (empty texts included or not). Toolkit
    // programs on X11 have none, so the X11 backend may answer an empty list.
    virtual std::vector<std::string> childWindowTexts(WindowHandle window) = 0;
};

} // namespace vrx::platform
