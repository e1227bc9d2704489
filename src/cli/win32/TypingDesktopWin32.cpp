#include "cli/TypingDesktop.h"

#include "platform/win32/Win32Platform.h"

namespace vrx::cli {

std::unique_ptr<TypingDesktop> openTypingDesktop(std::string&) {
    // Every Windows session has a desktop to type into.
    return std::make_unique<BackendDesktop<platform::Win32Platform>>();
}

} // namespace vrx::cli
