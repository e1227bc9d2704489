/*
 * Turns an item's auto-complete template into one segment per token, and then into key text that
 * selects and deletes the target field's line before typing each field value.
 */
#include "autocomplete/AutoCompleteSequence.h"

#include <algorithm>

namespace vrx::autocomplete {

namespace {

// Upper-cases ASCII letters only; every other byte, including UTF-8 bytes, passes unchanged.
std::string upper(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) {
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return out;
}

} // namespace

std::vector<std::string> ExpandAutoCompleteSequence(std::string_view sequence,
                                                    std::string_view itemTitle,
                                                    std::string_view userName,
                                                    std::string_view password,
                                                    std::string_view comments) {
    std::vector<std::string> segments;
    std::string_view rest = sequence;
    for (auto end = rest.find('>'); end != std::string_view::npos; end = rest.find('>')) {
        // Text before a "<" stays in the token, so "x<TAB>" gives the token "X<TAB>", which
        // matches nothing and yields an empty segment.
        const std::string token = upper(rest.substr(0, end + 1));
        rest.remove_prefix(end + 1);
        if (token == "<USERNAME>")
            segments.emplace_back(userName);
        else if (token == "<PASSWORD>")
            segments.emplace_back(password);
        else if (token == "<ITEMTITLE>")
            segments.emplace_back(itemTitle);
        else if (token == "<COMMENTS>")
            segments.emplace_back(comments);
        else if (token == "<TAB>")
            segments.emplace_back("<TAB>");
        else if (token == "<ENTER>")
            segments.emplace_back("<ENTER>");
        else
            segments.emplace_back();
    }
    return segments;
}

std::string BuildKeyText(const std::vector<std::string>& segments) {
    std::string text;
    for (const auto& segment : segments) {
        // Segments {"bob", "<TAB>", "pw"} give
        // "<HOME><SHIFT><END><DELETE>bob<TAB><HOME><SHIFT><END><DELETE>pw".
        if (segment != "<TAB>" && segment != "<ENTER>")
            text += "<HOME><SHIFT><END><DELETE>";
        text += segment;
    }
    return text;
}

} // namespace vrx::autocomplete
