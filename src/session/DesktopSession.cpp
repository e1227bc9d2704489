/*
 * Classifies the desktop session by which of DISPLAY and WAYLAND_DISPLAY are set. From that class
 * it derives the Qt platform to request and the start-up notice about auto-fill;
 * currentDesktopSession only feeds this process's environment into desktopSession.
 */
#include "session/DesktopSession.h"

#include <cstdlib>

namespace vrx::app {

namespace {
// getenv gives null for an unset variable; an empty value is treated the same way.
bool set(const char* value) {
    return value != nullptr && *value != '\0';
}
} // namespace

DesktopSession desktopSession(const char* display, const char* waylandDisplay) {
    // DISPLAY picks the X11 side, and WAYLAND_DISPLAY then only tells XWayland from X11: both set
    // gives XWayland, DISPLAY alone gives X11.
    if (set(display))
        return set(waylandDisplay) ? DesktopSession::XWayland : DesktopSession::X11;
    return set(waylandDisplay) ? DesktopSession::WaylandOnly : DesktopSession::None;
}

DesktopSession currentDesktopSession() {
    return desktopSession(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
}

std::string preferredQtPlatform(DesktopSession session) {
    return session == DesktopSession::XWayland ? "xcb" : "";
}

std::string autoFillNotice(DesktopSession session) {
    switch (session) {
    case DesktopSession::WaylandOnly:
        return "This Wayland session has no X11 display. The global hot keys (Super+A, Alt+A) "
               "and typing into other windows need an X11 session or XWayland, so auto-fill "
               "is off. Everything else works as usual.";
    case DesktopSession::XWayland:
        return "Vaultrix runs on XWayland in this Wayland session. The hot keys and auto-fill "
               "work while an X11 program is in front; native Wayland windows cannot receive "
               "typing.";
    case DesktopSession::X11:
    case DesktopSession::None:
        break;
    }
    return {};
}

} // namespace vrx::app
