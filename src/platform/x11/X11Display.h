#pragma once

#include <X11/Xlib.h>

#include <stdexcept>
#include <string>

namespace vrx::platform::x11 {

// Raised when no X display can be used (no DISPLAY, a Wayland-only session, or the server
// refuses the connection). Its text says which, so callers can show it as it is.
class X11Unavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One private Xlib connection. Xlib's default error handler ends the process; windows of
// other programs can vanish between two requests, so errors are recorded instead and the
// caller asks for them with ErrorTrap.
class X11Display {
public:
    // Opens `name` (empty: $DISPLAY). Throws X11Unavailable with a clear reason.
    explicit X11Display(const std::string& name = {});
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    Display* get() const { return m_display; }
    Window root() const { return DefaultRootWindow(m_display); }
    Atom atom(const char* name) const { return XInternAtom(m_display, name, False); }

    // The reason X cannot be used in this environment, or empty when $DISPLAY is set.
    static std::string unavailableReason();

private:
    Display* m_display = nullptr;
};

// Counts X errors raised on a display while it is alive (requests are synced first).
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Syncs with the server and tells whether any request since construction failed.
    bool failed();

private:
    Display* m_display;
    unsigned long m_firstSerial;
};

} // namespace vrx::platform::x11
