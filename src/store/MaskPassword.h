#pragma once

#include <string>
#include <string_view>

namespace vrx::store {

// The stored form of a password: every byte XORed with 0x08. Its own inverse.
std::string MaskPassword(std::string_view text);

} // namespace vrx::store
