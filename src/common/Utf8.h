#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vrx {

// One character of a UTF-8 text: its code point and how many bytes it takes.
struct Utf8Char {
    char32_t codePoint;
    std::size_t length;
};

// Decodes the character that starts at `pos` (pos < text.size()). Texts from older files may
// be in the Windows-1252 code page rather than UTF-8: a byte that does not start a valid,
// shortest-form UTF-8 sequence is taken as one Windows-1252 character (length 1), so no
// byte is ever lost or makes the decoder fail.
Utf8Char decodeUtf8Char(std::string_view text, std::size_t pos);

// The character a Windows-1252 byte stands for (the five unassigned bytes keep their C1
// code point).
char32_t windows1252CodePoint(unsigned char byte);

// The UTF-8 form of a code point (U+FFFD for values that are not scalar values).
std::string encodeUtf8(char32_t codePoint);

} // namespace vrx
