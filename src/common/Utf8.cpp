/*
 * Decodes and encodes single UTF-8 characters, with Windows-1252 as the fallback for bytes that
 * are not valid UTF-8. decodeUtf8Char reads a lead byte and collects the continuation bits. For a
 * short, malformed, overlong, surrogate or out-of-range sequence it reads only the lead byte,
 * through windows1252CodePoint. encodeUtf8 writes the shortest form.
 */
#include "common/Utf8.h"

#include <array>

namespace vrx {

namespace {

// Windows-1252 bytes 0x80..0x9F; the five unassigned bytes keep their C1 code point.
constexpr std::array<char32_t, 32> kCp1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

char32_t windows1252CodePoint(unsigned char b) {
    // Bytes below 0x80 and from 0xA0 up map to the same code point; the 32 bytes between are
    // looked up in the table at b - 0x80.
    return (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : b;
}

Utf8Char decodeUtf8Char(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    // Example: C3 A9 has a two-byte lead, so cp starts at 0x03 and becomes (0x03 << 6) | 0x29 =
    // 0xE9.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return {windows1252CodePoint(lead), 1};
    }
    if (pos + length > text.size())
        return {windows1252CodePoint(lead), 1};
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[pos + k]);
        if ((b & 0xC0) != 0x80)
            return {windows1252CodePoint(lead), 1};
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms fail here: C0 80 decodes to 0, below the two-byte minimum 0x80, so C0 alone
    // is returned as one character.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {windows1252CodePoint(lead), 1};
    return {cp, length};
}

std::string encodeUtf8(char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

} // namespace vrx
