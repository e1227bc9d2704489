/*
 * Tests BlowfishCipher against OpenSSL as an independent oracle and against published vectors. The
 * cipher turns any key into a 56-byte internal key by repeating or cutting it, so OpenSSL is keyed
 * with that same repetition when a length does not divide 56. The helpers wrap Initialize,
 * Encrypt, Decrypt and GetSignature over strings. Initialize must come first, since every other
 * operation throws until it succeeds. Further tests cover argument check order, padding, CBC and
 * CFB chains across calls, skipping an unchanged key schedule, and the SHA-256 signature.
 */
#include "crypto/BlowfishCipher.h"
#include "crypto/CSHA.h"

#include "CryptoTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vrx::crypto {
namespace {

using test::cryptErrorOf;
using test::fromHex;
using test::OsslBlowfish;
using test::toHex;
using test::u8;

// The expected text for any call on a cipher that has not been initialised.
const char* const kNotInitialized =
    "FileCrypt ERROR: Encryption/Decryption Object not Initialized!";

// The chain defaults to eight zero bytes, and mode 0 encrypts block by block as the ECB vectors
// below confirm.
void init(BlowfishCipher& c, std::string_view key, int mode = 0, int padding = 0,
          std::string_view chain = std::string(8, '\0')) {
    c.Initialize(u8(key), static_cast<int>(key.size()), u8(chain), mode, padding);
}

// The output has the input's length and no padding is added, so data must already be a multiple of
// 8.
std::string encrypt(BlowfishCipher& c, std::string_view data) {
    std::string out(data.size(), '\0');
    c.Encrypt(u8(data), reinterpret_cast<unsigned char*>(out.data()), data.size());
    return out;
}

std::string decrypt(BlowfishCipher& c, std::string_view data) {
    std::string out(data.size(), '\0');
    c.Decrypt(u8(data), reinterpret_cast<unsigned char*>(out.data()), data.size());
    return out;
}

std::string signature(BlowfishCipher& c) {
    unsigned char sig[FileCrypt::kSignatureSize];
    c.GetSignature(sig);
    return std::string(reinterpret_cast<char*>(sig), sizeof sig);
}

// The 56-byte internal key: the given key repeated (or cut).
std::string internalKey(std::string_view key) {
    // Example: "abc" becomes "abc" 18 times plus "ab", as 56 = 18 × 3 + 2. The key must be
    // non-empty, since i % 0 is undefined.
    std::string k(56, '\0');
    for (std::size_t i = 0; i < 56; ++i)
        k[i] = key[i % key.size()];
    return k;
}

// Eric Young's Blowfish ECB test set: key, plain text, cipher text.
const char* const kEcbVectors[][3] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
};

TEST(BlowfishCipherTest, EricYoungEcbVectors) {
    for (const auto& v : kEcbVectors) {
        SCOPED_TRACE(std::string("key ") + v[0] + " plain " + v[1]);
        const std::string key = fromHex(v[0]), plain = fromHex(v[1]), cipher = fromHex(v[2]);
        // Checking the vector against OpenSSL first means a mistyped vector fails as such, not as
        // a cipher fault.
        ASSERT_EQ(toHex(OsslBlowfish(key).ecb(plain)), v[2]) << "vector itself is wrong";
        BlowfishCipher bf;
        init(bf, key); // 8 bytes repeat evenly over the 56-byte internal key
        EXPECT_EQ(toHex(encrypt(bf, plain)), v[2]);
        EXPECT_EQ(decrypt(bf, cipher), plain);
    }
}

// Key lengths 1 to 24 of one key, plain text FEDCBA9876543210. The published values cycle the
// key over the 72 schedule bytes; ours cycles over 56 bytes, which agrees when the length
// divides 56 and otherwise equals the published cipher keyed with the 56-byte repetition.
TEST(BlowfishCipherTest, VariableKeyLengthVectors) {
    const std::string fullKey = fromHex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
    const std::string plain = fromHex("FEDCBA9876543210");
    const char* const expected[24] = {
        "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05",
        "B39E44481BDB1E6E", "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82",
        "15750E7A4F4EC577", "122BA70B3AB64AE0", "3A833C9AFFC537F6", "9409DA87A90F6BF2",
        "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F", "93142887EE3BE15C",
        "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
        "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
    };
    for (std::size_t len = 1; len <= 24; ++len) {
        SCOPED_TRACE("key length " + std::to_string(len));
        const std::string key = fullKey.substr(0, len);
        ASSERT_EQ(toHex(OsslBlowfish(key).ecb(plain)), expected[len - 1]) << "vector is wrong";
        BlowfishCipher bf;
        init(bf, key);
        const std::string ours = toHex(encrypt(bf, plain));
        // Every length must match OpenSSL keyed with the 56-byte repetition.
        EXPECT_EQ(ours, toHex(OsslBlowfish(internalKey(key)).ecb(plain)));
        // Of lengths 1 to 24, only 1, 2, 4, 7, 8 and 14 divide 56, so only these must also equal
        // the published value.
        if (56 % len == 0) {
            EXPECT_EQ(ours, expected[len - 1]);
        }
    }
}

TEST(BlowfishCipherTest, FullLengthKeyVector) {
    // 448-bit key 00 01 .. 37 (known answer, checked against OpenSSL here as well).
    std::string key;
    for (int i = 0; i < 56; ++i)
        key += static_cast<char>(i);
    const std::string plain = fromHex("0123456789ABCDEF");
    ASSERT_EQ(toHex(OsslBlowfish(key).ecb(plain)), "47A3ABD719E825FA");
    BlowfishCipher bf;
    init(bf, key);
    EXPECT_EQ(toHex(encrypt(bf, plain)), "47A3ABD719E825FA");
    // A longer key is cut to its first 56 bytes.
    BlowfishCipher cut;
    init(cut, key + "extra bytes beyond the internal key");
    // Bytes past the first 56 are ignored, so the result equals the plain 56-byte key's.
    EXPECT_EQ(toHex(encrypt(cut, plain)), "47A3ABD719E825FA");
}

TEST(BlowfishCipherTest, MatchesOpenSslOnRandomKeysAndData) {
    // A fixed seed makes the 200 random cases the same on every run.
    std::mt19937 rng(2024);
    for (int round = 0; round < 200; ++round) {
        // Keys are 1 to 56 bytes and data is 8 to 512 bytes, always whole blocks.
        const std::string key = test::randomBytes(rng, 1 + rng() % 56);
        const std::string data = test::randomBytes(rng, 8 * (1 + rng() % 64));
        const OsslBlowfish oracle(internalKey(key));
        BlowfishCipher bf;
        init(bf, key);
        const std::string ours = encrypt(bf, data);
        ASSERT_EQ(toHex(ours), toHex(oracle.ecb(data))) << "key length " << key.size();
        ASSERT_EQ(decrypt(bf, ours), data);
    }
}

// The record key zero-filled to 56 bytes is a different key from the 7 letters repeated.
TEST(BlowfishCipherTest, ZeroFilledKeyDiffersFromRepeatedKey) {
    const std::string letters = "Quorvin";
    // 7 letters plus 49 zeros is 56 bytes, so the fill is used as given rather than repeated.
    const std::string filled = letters + std::string(49, '\0');
    const std::string data = test::fromHex("00112233445566778899AABBCCDDEEFF");
    BlowfishCipher repeated, zeroFilled;
    init(repeated, letters);
    init(zeroFilled, filled);
    EXPECT_EQ(encrypt(repeated, data), OsslBlowfish(letters).ecb(data));
    EXPECT_EQ(encrypt(zeroFilled, data), OsslBlowfish(filled).ecb(data));
    EXPECT_NE(encrypt(repeated, data), encrypt(zeroFilled, data));
    // The signatures differ as well, because the hashed key text differs.
    EXPECT_NE(signature(repeated), signature(zeroFilled));
}

TEST(BlowfishCipherTest, ChainedModesMatchOpenSsl) {
    std::mt19937 rng(5);
    const std::string key = test::randomBytes(rng, 56);
    const std::string iv = test::randomBytes(rng, 8);
    const std::string data = test::randomBytes(rng, 80);
    const OsslBlowfish oracle(key);
    struct Mode {
        int number;
        std::string expected;
    };
    // CFB here is OpenSSL's 64-bit feedback mode, with the chain and IV shared with CBC.
    for (const Mode& m : {Mode{FileCrypt::kModeCBC, oracle.cbc(data, iv, true)},
                          Mode{FileCrypt::kModeCFB, oracle.cfb(data, iv, true)}}) {
        SCOPED_TRACE("mode " + std::to_string(m.number));
        BlowfishCipher bf;
        init(bf, key, m.number, 0, iv);
        // Two calls continue one chain.
        std::string ours = encrypt(bf, data.substr(0, 40));
        ours += encrypt(bf, data.substr(40));
        EXPECT_EQ(toHex(ours), toHex(m.expected));
        // Encryption advanced the chain, so it must return to the initial vector before
        // decrypting.
        bf.ResetChain();
        EXPECT_EQ(decrypt(bf, ours), data);
    }
}

TEST(BlowfishCipherTest, InitializeChecksInOrder) {
    const unsigned char key[1] = {'k'};
    struct Case {
        const unsigned char* key;
        int keySize, mode, padding;
        const char* error;
    };
    // Each case passes the earlier checks and breaks a later argument, so the message shows which
    // check runs first. For example, {key, 0, 9, 9} reports the length even though mode and
    // padding are also bad. Modes and paddings outside 0..2 are rejected.
    const Case cases[] = {
        {nullptr, 0, 9, 9, "FileCrypt ERROR: No Key DataSpecified!"},
        {key, 0, 9, 9, "FileCrypt ERROR: Key Data Length should be > 0!"},
        {key, -3, 0, 0, "FileCrypt ERROR: Key Data Length should be > 0!"},
        {key, 1, 3, 9, "FileCrypt ERROR: Illegal Operation Mode!"},
        {key, 1, -1, 0, "FileCrypt ERROR: Illegal Operation Mode!"},
        {key, 1, 2, 3, "FileCrypt ERROR: Illegal Padding Mode!"},
        {key, 1, 0, -1, "FileCrypt ERROR: Illegal Padding Mode!"},
    };
    for (const auto& c : cases) {
        BlowfishCipher bf;
        EXPECT_EQ(
            cryptErrorOf([&] { bf.Initialize(c.key, c.keySize, nullptr, c.mode, c.padding); }),
            c.error);
        // A failed Initialize leaves the object uninitialised.
        EXPECT_FALSE(bf.initialized());
    }
}

TEST(BlowfishCipherTest, UninitialisedCipherRefusesEveryOperation) {
    BlowfishCipher bf;
    unsigned char buf[16] = {};
    // Block size and key length answer even before initialisation.
    EXPECT_EQ(bf.blockSize(), 8);
    EXPECT_EQ(bf.keyLength(), 56);
    EXPECT_EQ(cryptErrorOf([&] { bf.Encrypt(buf, buf, 8); }), kNotInitialized);
    EXPECT_EQ(cryptErrorOf([&] { bf.Decrypt(buf, buf, 8); }), kNotInitialized);
    EXPECT_EQ(cryptErrorOf([&] { bf.Pad(buf, 3); }), kNotInitialized);
    EXPECT_EQ(cryptErrorOf([&] { bf.ResetChain(); }), kNotInitialized);
}

TEST(BlowfishCipherTest, BlockSizeChecks) {
    BlowfishCipher bf;
    init(bf, "key");
    unsigned char buf[16] = {};
    // Any length that is not a multiple of 8 is rejected, including 0.
    for (std::size_t n : {0, 1, 7, 12, 15}) {
        EXPECT_EQ(cryptErrorOf([&] { bf.Encrypt(buf, buf, n); }), "Illegal Block Size!") << n;
        EXPECT_EQ(cryptErrorOf([&] { bf.Decrypt(buf, buf, n); }), "Illegal Block Size!") << n;
    }
    EXPECT_EQ(cryptErrorOf([&] { bf.Encrypt(buf, buf, 16); }), "<no error>");
}

TEST(BlowfishCipherTest, PadFillsUpToTheBlock) {
    struct Case {
        int padding;
        std::size_t n, result;
        unsigned char fill;
    };
    // Padding 0 fills with zeros and 1 with spaces. Padding 2 fills with the number of added
    // bytes: 13 becomes 16 with three 3s, and 9 becomes 16 with seven 7s. Whole-block lengths,
    // including 0, stay unchanged.
    const Case cases[] = {
        {0, 13, 16, 0x00}, {1, 13, 16, 0x20}, {2, 13, 16, 3}, {2, 9, 16, 7},
        {0, 16, 16, 0},    {1, 384, 384, 0},  {2, 0, 0, 0},   {0, 1, 8, 0x00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("padding " + std::to_string(c.padding) + " n " + std::to_string(c.n));
        BlowfishCipher bf;
        init(bf, "key", 0, c.padding);
        std::string buf(400, '\xAA');
        const std::size_t got = bf.Pad(reinterpret_cast<unsigned char*>(buf.data()), c.n);
        EXPECT_EQ(got, c.result);
        EXPECT_EQ(buf.substr(c.n, got - c.n), std::string(got - c.n, static_cast<char>(c.fill)));
        // Bytes past the returned length must keep their 0xAA fill.
        EXPECT_EQ(buf.substr(got), std::string(400 - got, '\xAA')) << "wrote past the block";
    }
}

TEST(BlowfishCipherTest, UnchangedKeySkipsTheSchedule) {
    BlowfishCipher bf;
    init(bf, "secret", 0, 0);
    const std::string plain = fromHex("0011223344556677");
    const std::string ecb = encrypt(bf, plain);
    init(bf, "secret", 0, 0);
    init(bf, "secretsecret", 0, 0); // same internal key
    // "secret" repeated to 56 bytes equals "secretsecret" repeated, so neither call reruns the
    // schedule.
    EXPECT_EQ(bf.keyScheduleCount(), 1);
    init(bf, "secret", FileCrypt::kModeCBC, 2);
    // Mode and padding update on their own without a new schedule.
    EXPECT_EQ(bf.keyScheduleCount(), 1);
    EXPECT_EQ(bf.mode(), FileCrypt::kModeCBC) << "mode must change without re-keying";
    EXPECT_EQ(bf.padding(), 2);
    init(bf, "other", 0, 0);
    EXPECT_EQ(bf.keyScheduleCount(), 2);
    EXPECT_NE(encrypt(bf, plain), ecb);
    init(bf, "secret", 0, 0);
    // Switching back needs a new schedule, which must reproduce the first ciphertext.
    EXPECT_EQ(encrypt(bf, plain), ecb) << "re-keying back must restore the schedule";
}

// Hashed: "BLOWFISH", the 56-byte internal key, then the mode and padding digits, read only up to
// the first zero byte. A zero in the key therefore also drops the digits, which is why the
// zero-filled key hashes the same in modes 0 and 2.
TEST(BlowfishCipherTest, SignatureHashesTextUpToFirstZero) {
    struct Case {
        std::string key;
        int mode, padding;
        std::string hashed;
    };
    const std::string full = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123";
    const Case cases[] = {
        {"Quorvin" + std::string(49, '\0'), 0, 0, "BLOWFISHQuorvin"},
        {"Quorvin" + std::string(49, '\0'), 2, 1, "BLOWFISHQuorvin"},
        {"Quorvin", 0, 0,
         "BLOWFISH" +
             std::string("QuorvinQuorvinQuorvinQuorvinQuorvinQuorvin"
                         "QuorvinQuorvin") +
             "00"},
        {full, 1, 2, "BLOWFISH" + full + "12"},
        {std::string("ab\0cd", 5), 0, 0, "BLOWFISHab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hashed);
        BlowfishCipher bf;
        init(bf, c.key, c.mode, c.padding);
        EXPECT_EQ(toHex(signature(bf)), toHex(test::osslSha256(c.hashed)));
    }
}

} // namespace
} // namespace vrx::crypto
