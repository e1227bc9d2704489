#pragma once

#include <cstddef>

namespace vrx {

// Fills `size` bytes from the operating system's secure random source (getrandom; on
// Windows BCryptGenRandom). False, with nothing to fall back to, when it cannot deliver.
bool secureRandomBytes(void* buffer, std::size_t size);

} // namespace vrx
