#pragma once

#include <X11/X.h>

#include <cstdint>

namespace vrx::platform::x11 {

// The keysym a Windows virtual-key code stands for (NoSymbol when it has none): the named
// keys of key text, the modifiers, letters and digits.
KeySym keysymForVirtualKey(std::uint8_t virtualKey);

} // namespace vrx::platform::x11
