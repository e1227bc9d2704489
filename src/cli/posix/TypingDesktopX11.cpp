/*
 * Opens the X11 backend as the typing desktop. If X11Unavailable is thrown, its message goes into
 * why and nullptr is returned.
 */
#include "cli/TypingDesktop.h"

#include "platform/x11/X11Platform.h"

namespace vrx::cli {

std::unique_ptr<TypingDesktop> openTypingDesktop(std::string& why) {
    try {
        return std::make_unique<BackendDesktop<platform::X11Platform>>();
    } catch (const platform::x11::X11Unavailable& e) {
        why = e.what();
        return nullptr;
    }
}

} // namespace vrx::cli
