#pragma once

#include <string>
#include <string_view>

namespace vrx::accounts {

// User names are compared without regard to case, and only the letters A to Z change case,
// whatever the locale: the log-in check and the failed-attempt keys rely on it.
std::string lowerUserName(std::string_view name);
bool sameUserName(std::string_view a, std::string_view b);

} // namespace vrx::accounts
