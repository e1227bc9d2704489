/*
 * Opens a short-lived connection of its own and drops the CLIPBOARD owner. XSync makes the server
 * carry this out before the connection closes.
 */
#include "platform/x11/X11Clipboard.h"

#include <X11/Xlib.h>

namespace vrx::platform {

bool clearX11Clipboard(const std::string& displayName) {
    Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (display == nullptr)
        return false;
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    XSetSelectionOwner(display, clipboard, None, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

} // namespace vrx::platform
