#pragma once

#include <string>

namespace vrx::platform {

// Empties the X clipboard (the CLIPBOARD selection), whoever holds it: the selection is
// given to no owner, at the server's current time so that no earlier owner's time stands
// in the way. False when the display cannot be opened.
bool clearX11Clipboard(const std::string& displayName = {});

} // namespace vrx::platform
