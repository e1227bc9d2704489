/*
 * Makes imported titles and group names fit the store's name rules and length limit, cutting text
 * only at the start of a UTF-8 character.
 */
#include "transfer/ImportNames.h"

#include "store/NameRules.h"

namespace vrx::transfer {

std::string cutUtf8(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes)
        return std::string(text);
    // Example: "abé" (a, b, 0xC3, 0xA9) with maxBytes 3: text[3] is a continuation byte, so end
    // steps back to 2 and "ab" comes back.
    std::size_t end = maxBytes;
    // Step back over continuation bytes to the start of the character that does not fit.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

std::string portableName(std::string_view name) {
    std::string out;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes at or above 0x80 are kept, so multi-byte UTF-8 characters pass unchanged.
        const bool refused = u < 0x20 || u == 0x7F ||
                             std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos;
        out += refused ? '_' : c;
    }
    out = cutUtf8(out, kMaxNameLength);
    while (!out.empty() && (out.back() == '.' || out.back() == ' '))
        out.pop_back();
    if (!store::isValidName(out))
        return kUntitled;
    return out;
}

std::string numberedName(std::string_view name, std::size_t n) {
    const auto suffix = " (" + std::to_string(n) + ")";
    // The suffix's bytes come off the name's budget first.
    const auto base = cutUtf8(name, kMaxNameLength - suffix.size());
    return base + suffix;
}

} // namespace vrx::transfer
