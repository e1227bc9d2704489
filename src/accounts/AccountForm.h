#pragma once

#include <string>
#include <string_view>

namespace vrx::accounts {

// Checks of the account dialog's confirm button, in order. Returns the message to show, or
// an empty string when the fields are acceptable.
std::string CheckAccountFields(std::string_view userName, std::string_view password,
                               std::string_view retypedPassword);

} // namespace vrx::accounts
