/*
 * Checks names against portable file-name rules and compares names ignoring ASCII letter case.
 * findNameIgnoringCase applies that comparison to each entry of a directory to find a clash and
 * returns the entry's spelling on disk.
 */
#include "store/NameRules.h"

#include <system_error>

namespace vrx::store {

std::string nameProblem(std::string_view name) {
    if (name.empty())
        return "the name is empty";
    if (name == "." || name == "..")
        return "\".\" and \"..\" are not names";
    // Bytes are tested one at a time; bytes of UTF-8 multibyte sequences are all 0x80 or above, so
    // they pass.
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            return "the name contains a control character";
        // The reason names the first forbidden character found, for example "the name contains the
        // character :".
        if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
            return std::string("the name contains the character ") + c;
    }
    if (name.back() == '.' || name.back() == ' ')
        return "the name ends with a dot or a blank";
    return {};
}

bool namesEqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only A to Z are folded; other bytes must match exactly, so "É" and "é" differ.
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::optional<std::string> findNameIgnoringCase(const std::filesystem::path& dir,
                                                std::string_view fileName) {
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec), end;
    // A directory that cannot be opened, or an error during iteration, ends the search with no
    // match instead of failing.
    for (; !ec && it != end; it.increment(ec)) {
        std::string n = it->path().filename().string();
        if (namesEqualIgnoringCase(n, fileName))
            return n;
    }
    return std::nullopt;
}

} // namespace vrx::store
