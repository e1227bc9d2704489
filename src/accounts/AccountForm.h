#pragma once

#include <string>
#include <string_view>

namespace vrx::accounts {

inline constexpr std::size_t kMaxUserNameLength = 127;
inline constexpr std::size_t kMaxPasswordLength = 511;

// Checks of the account dialog's confirm button, in order, then the lengths that the record
// can give back whole. Returns the message to show, or
// an empty string when the fields are acceptable.
std::string CheckAccountFields(std::string_view userName, std::string_view password,
                               std::string_view retypedPassword);

} // namespace vrx::accounts
