#include "accounts/UserName.h"

namespace vrx::accounts {

std::string lowerUserName(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool sameUserName(std::string_view a, std::string_view b) {
    return lowerUserName(a) == lowerUserName(b);
}

} // namespace vrx::accounts
