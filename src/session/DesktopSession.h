#pragma once

#include <string>

namespace vrx::app {

// What kind of desktop session the program was started in, as far as auto-fill cares:
// global hot keys and synthetic key strokes need an X11 display.
enum class DesktopSession {
    X11,         // DISPLAY only
    XWayland,    // a Wayland session with XWayland: both DISPLAY and WAYLAND_DISPLAY
    WaylandOnly, // WAYLAND_DISPLAY without DISPLAY: no X11 at all
    None,        // neither (a console, a test on Qt's offscreen platform)
};

// From the values of DISPLAY and WAYLAND_DISPLAY; null or empty counts as unset.
DesktopSession desktopSession(const char* display, const char* waylandDisplay);
// From this process's environment.
DesktopSession currentDesktopSession();

// The Qt platform the program asks for when the user chose none (QT_QPA_PLATFORM unset):
// "xcb" under XWayland, so that the hot keys and typing reach X11 windows; else empty,
// leaving the choice to Qt.
std::string preferredQtPlatform(DesktopSession session);

// What the user is told once at start-up and can read again from Help: empty where auto-fill
// works as it should.
std::string autoFillNotice(DesktopSession session);

} // namespace vrx::app
