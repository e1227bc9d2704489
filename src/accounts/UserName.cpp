/*
 * Lowers user names ASCII-only and compares two names by their lowered forms.
 */
#include "accounts/UserName.h"
#include "common/AsciiCase.h"

namespace vrx::accounts {

std::string lowerUserName(std::string_view name) {
    return asciiLower(name);
}

bool sameUserName(std::string_view a, std::string_view b) {
    return lowerUserName(a) == lowerUserName(b);
}

} // namespace vrx::accounts
