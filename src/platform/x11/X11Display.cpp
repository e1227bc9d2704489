/*
 * Lets private Xlib connections outlive X errors. Each X11Display adds its connection to a shared
 * list and installs recordError, which stores the serial of the latest failed request on that
 * connection. ErrorTrap notes the next serial when it is built and later compares it with the
 * stored one. The destructor closes the connection and drops its entry.
 */
#include "platform/x11/X11Display.h"

#include <cstdlib>
#include <mutex>
#include <vector>

namespace vrx::platform::x11 {

namespace {

// Serial of the last failed request per display. A handful of connections at most, so a
// small list behind a lock does.
struct ErrorRecord {
    Display* display;
    unsigned long serial;
};
std::mutex g_errorLock;
std::vector<ErrorRecord> g_errors;
XErrorHandler g_previousHandler = nullptr;

// Errors on our own connections are recorded; others go to the handler that was there.
int recordError(Display* display, XErrorEvent* event) {
    XErrorHandler previous = nullptr;
    {
        std::lock_guard lock(g_errorLock);
        for (auto& r : g_errors)
            if (r.display == display) {
                r.serial = event->serial;
                return 0;
            }
        previous = g_previousHandler;
    }
    return previous ? previous(display, event) : 0;
}

void registerDisplay(Display* display) {
    std::lock_guard lock(g_errorLock);
    g_errors.push_back({display, 0});
    // XSetErrorHandler returns the handler it replaces. When a second display registers, that
    // handler is recordError itself, and it is not kept, so errors on unknown connections never
    // loop back into recordError.
    XErrorHandler current = XSetErrorHandler(recordError);
    if (current != recordError)
        g_previousHandler = current;
}

unsigned long lastErrorSerial(Display* display) {
    std::lock_guard lock(g_errorLock);
    for (const auto& r : g_errors)
        if (r.display == display)
            return r.serial;
    return 0;
}

void forgetDisplay(Display* display) {
    std::lock_guard lock(g_errorLock);
    std::erase_if(g_errors, [display](const ErrorRecord& r) { return r.display == display; });
}

const char* env(const char* name) {
    const char* v = std::getenv(name);
    // An empty value counts as unset.
    return v && *v ? v : nullptr;
}

} // namespace

std::string X11Display::unavailableReason() {
    if (env("DISPLAY"))
        return {};
    if (env("WAYLAND_DISPLAY"))
        return "Typing into other windows needs an X11 session or XWayland; this is a Wayland "
               "session without an X display (DISPLAY is not set).";
    return "No X display: DISPLAY is not set.";
}

X11Display::X11Display(const std::string& name) {
    // Only an empty name falls back to the environment, so an explicit name skips the reason
    // check.
    if (name.empty()) {
        std::string reason = unavailableReason();
        if (!reason.empty())
            throw X11Unavailable(reason);
    }
    m_display = XOpenDisplay(name.empty() ? nullptr : name.c_str());
    if (!m_display) {
        const char* shown = name.empty() ? env("DISPLAY") : name.c_str();
        throw X11Unavailable(std::string("Cannot open the X display \"") + (shown ? shown : "") +
                             "\".");
    }
    registerDisplay(m_display);
}

X11Display::~X11Display() {
    if (m_display) {
        XCloseDisplay(m_display);
        forgetDisplay(m_display);
    }
}

// NextRequest is the serial the next request on this connection will carry, so every request sent
// after this point has a serial at least this large.
ErrorTrap::ErrorTrap(Display* display) : m_display(display), m_firstSerial(NextRequest(display)) {}

ErrorTrap::~ErrorTrap() = default;

bool ErrorTrap::failed() {
    // XSync waits until all requests sent so far are answered, so their errors have already passed
    // through recordError. For example, with a first serial of 120, a failure recorded at 121
    // gives true, while one at 100 from before the trap gives false.
    XSync(m_display, False);
    return lastErrorSerial(m_display) >= m_firstSerial;
}

} // namespace vrx::platform::x11
