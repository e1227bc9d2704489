#pragma once

#include <cstdint>

namespace vrx::crypto {

// Initial values of the Blowfish P-array and S-boxes (the hexadecimal digits of pi).
extern const std::uint32_t kBlowfishInitP[18];
extern const std::uint32_t kBlowfishInitS[4][256];

} // namespace vrx::crypto
