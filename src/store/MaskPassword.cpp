/*
 * XORs each byte with 0x08, so applying it twice restores the input, and empty text stays empty.
 */
#include "store/MaskPassword.h"

namespace vrx::store {

std::string MaskPassword(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(c ^ 0x08);
    return out;
}

} // namespace vrx::store
