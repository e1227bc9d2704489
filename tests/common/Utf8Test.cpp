/*
 * Tests the one-character UTF-8 decoder and the encoder. A well-formed sequence decodes to its
 * code point and byte length. A byte that does not begin a complete, shortest-form, in-range,
 * non-surrogate sequence is read as one Windows-1252 byte.
 */
#include "common/Utf8.h"

#include <gtest/gtest.h>

using vrx::decodeUtf8Char;
using vrx::encodeUtf8;

TEST(Utf8, DecodesValidSequencesAndTakesBadBytesAsWindows1252) {
    struct Case {
        std::string text;
        char32_t codePoint;
        std::size_t length;
    };
    const Case cases[] = {
        {"a", U'a', 1},
        {"\xC3\xA9x", 0xE9, 2},           // é
        {"\xE2\x82\xAC", 0x20AC, 3},      // €
        {"\xF0\x9F\x94\x91", 0x1F511, 4}, // key emoji
        {"\x80", 0x20AC, 1},              // Windows-1252 euro sign
        {"\xE9t\xE9", 0xE9, 1},           // Latin-1 é followed by ASCII
        {"\xC3", 0xC3, 1},                // truncated sequence at the end
        {"\xE2\x82", 0xE2, 1},            // truncated three-byte sequence
        {"\xC0\xAF", 0xC0, 1},            // overlong form of '/'
        {"\xED\xA0\x80", 0xED, 1},        // surrogate
        {"\xF4\x90\x80\x80", 0xF4, 1},    // beyond U+10FFFF
        {"\x81", 0x81, 1},                // unassigned in Windows-1252
    };
    for (const auto& c : cases) {
        const auto got = decodeUtf8Char(c.text, 0);
        EXPECT_EQ(got.codePoint, c.codePoint) << c.text;
        EXPECT_EQ(got.length, c.length) << c.text;
    }
}

TEST(Utf8, EncodeRoundTripsThroughDecode) {
    // The code points sit at each boundary between one-, two-, three- and four-byte encodings.
    for (char32_t cp : {U'a', char32_t{0x7F}, char32_t{0x80}, char32_t{0x7FF}, char32_t{0x800},
                        char32_t{0xFFFF}, char32_t{0x10000}, char32_t{0x10FFFF}}) {
        const std::string s = encodeUtf8(cp);
        const auto got = decodeUtf8Char(s, 0);
        EXPECT_EQ(got.codePoint, cp);
        EXPECT_EQ(got.length, s.size());
    }
    // A surrogate cannot be encoded and becomes U+FFFD, whose UTF-8 form is EF BF BD.
    EXPECT_EQ(encodeUtf8(0xD800), "\xEF\xBF\xBD");
}
