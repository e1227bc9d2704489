/*
 * Converts comment text between its multi-line form and the one-line forms a key file value can
 * hold. It offers a test for any CR or LF, a lossy flattening of line breaks to blanks, and a
 * reversible backslash escape with its inverse. escapeLineBreaks doubles each backslash so that
 * unescapeLineBreaks can tell an escape from literal text.
 */
#include "store/CommentsText.h"

namespace vrx::store {

bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

std::string flattenLineBreaks(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CRLF pair becomes one blank, not two: "a\r\nb" gives "a b"; a lone CR or LF also
        // becomes one blank.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        out += (text[i] == '\r' || text[i] == '\n') ? ' ' : text[i];
    }
    return out;
}

std::string escapeLineBreaks(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string unescapeLineBreaks(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing after it to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        if (next == 'n')
            out += '\n';
        else if (next == 'r')
            out += '\r';
        else if (next == '\\')
            out += '\\';
        else {
            // An unknown escape such as "\t" is kept as both characters.
            out += '\\';
            out += next;
        }
    }
    return out;
}

} // namespace vrx::store
