/*
 * Checks the CSHA SHA-256 class against OpenSSL and against fixed digests. Data may arrive over
 * any number of AddData calls, and FinalDigest writes kDigestSize bytes and resets the object for
 * a new message. Misuse raises a CryptError whose text is compared exactly.
 */
#include "crypto/CSHA.h"

#include "CryptoTestUtil.h"

#include <gtest/gtest.h>

namespace vrx::crypto {
namespace {

using test::osslSha256;
using test::toHex;
using test::u8;

// Finishes the running hash and returns the raw digest bytes as a string, so they can be compared
// with osslSha256 directly or through toHex.
std::string digestOf(CSHA& sha) {
    unsigned char out[CSHA::kDigestSize];
    sha.FinalDigest(out);
    return std::string(reinterpret_cast<char*>(out), sizeof out);
}

TEST(CshaTest, PublishedVectors) {
    struct Case {
        std::string message;
        const char* digest;
    };
    const Case cases[] = {
        {"abc", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1"},
        {std::string(1000000, 'a'),
         "CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.substr(0, 20));
        // Each fixed digest is first checked against OpenSSL, so a mistyped vector fails here
        // instead of being blamed on CSHA.
        ASSERT_EQ(toHex(osslSha256(c.message)), c.digest) << "vector itself is wrong";
        CSHA sha;
        sha.AddData(u8(c.message), c.message.size());
        EXPECT_EQ(toHex(digestOf(sha)), c.digest);
    }
}

// Pieces of every size around the 64-byte block and the 56-byte length boundary.
TEST(CshaTest, MatchesOpenSslForAnySplit) {
    std::mt19937 rng(7);
    for (std::size_t len = 1; len <= 200; ++len) {
        const std::string data = test::randomBytes(rng, len);
        CSHA sha;
        for (std::size_t at = 0; at < len;) {
            // Pieces run from 1 to 70 bytes and are cut short at the end of the data, so a single
            // call can cross a 64-byte block or stop just before one.
            const std::size_t piece = std::min<std::size_t>(len - at, 1 + rng() % 70);
            sha.AddData(u8(data) + at, piece);
            at += piece;
        }
        ASSERT_EQ(toHex(digestOf(sha)), toHex(osslSha256(data))) << "length " << len;
    }
}

TEST(CshaTest, FinalDigestResetsTheObject) {
    CSHA sha;
    sha.AddData(u8("xyz"), 3);
    // The first digest is thrown away; only the reset it causes matters, so the second digest must
    // cover "abc" alone and not "xyzabc".
    digestOf(sha);
    sha.AddData(u8("abc"), 3);
    EXPECT_EQ(digestOf(sha), osslSha256("abc"));
}

TEST(CshaTest, Errors) {
    using test::cryptErrorOf;
    CSHA sha;
    unsigned char out[32];
    const char* noData = "FileCrypt ERROR: in CSHA::FinalDigest(), No data Added before call!";
    // A zero length is refused even though the pointer is valid.
    EXPECT_EQ(cryptErrorOf([&] { sha.AddData(u8("a"), 0); }),
              "FileCrypt ERROR: in CSHA::AddData(), Data Length should be > 0!");
    EXPECT_EQ(cryptErrorOf([&] { sha.FinalDigest(out); }), noData) << "fresh object";
    sha.AddData(u8("a"), 1);
    sha.FinalDigest(out);
    // After a digest the object counts as empty again, so a second FinalDigest straight away gets
    // the same message as on a fresh object.
    EXPECT_EQ(cryptErrorOf([&] { sha.FinalDigest(out); }), noData) << "right after a digest";
}

} // namespace
} // namespace vrx::crypto
