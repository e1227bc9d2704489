/*
 * Tests the sealed file format. sealBytes encrypts bytes under a SealKey derived from a password,
 * salt and KdfParams. It writes a header holding owner, hint, key settings, salt and nonce ahead
 * of the ciphertext and its kTagSize-byte tag. readSealedHeader parses and range-checks that
 * header before any key is derived. openSealedBytes, given a key rebuilt from the header's
 * settings, returns false on a wrong password or altered bytes. The last tests pin the limits on
 * passes and memory, and how calibratedKdfParams and kdfParamsForKeyTime choose a key cost.
 */
#include "crypto/SealedFile.h"
#include "crypto/CryptError.h"
#include "crypto/SealKey.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <vector>

using namespace vrx::crypto;

namespace {

// Cheap settings so that a test can derive many keys; real files use calibrated ones.
const KdfParams kFast{1, kMinMemlimit};
// Includes zero bytes and a readable phrase. The round trip shows nothing is cut at a zero, and
// the phrase must never appear in the sealed bytes.
const std::string kPlain =
    std::string("VRXR8pLw2QzN5tVb7Hd") + "PK\3\4 archive bytes" + std::string(200, '\0') + "end";

// The salt is fixed, so the same password always gives the same key; this suits tests that need no
// fresh salt.
SealKey fastKey(std::string_view password) {
    return SealKey(password, kFast, Salt{1, 2, 3});
}

std::string openWith(const std::string& file, std::string_view password) {
    const auto header = readSealedHeader(file);
    // Pre-filled, so the refused branch proves that openSealedBytes empties the output instead of
    // leaving old content in it.
    std::string plain = "left over";
    // The key is rebuilt from the header's own settings and salt, as a reader holding only the
    // file and a password would do.
    if (!openSealedBytes(file, header, SealKey(password, header.kdf, header.salt), plain)) {
        EXPECT_TRUE(plain.empty());
        return "<refused>";
    }
    return plain;
}

// Writes v low byte first over 4 bytes of s, to forge a little-endian header field in place.
void putU32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>(v >> (8 * i));
}

TEST(SealedFile, RoundTripKeepsBytesAndHeaderFields) {
    const auto key = SealKey::fresh("pa ss", kFast);
    const auto file = sealBytes(kPlain, *key, "anna", "the cat");
    EXPECT_TRUE(looksSealed(file));
    EXPECT_NE(file.substr(0, 3), "VRX"); // older readers refuse it as not theirs
    const auto header = readSealedHeader(file);
    EXPECT_EQ(header.owner, "anna");
    EXPECT_EQ(header.hint, "the cat");
    EXPECT_EQ(header.kdf, kFast);
    EXPECT_EQ(header.salt, key->salt());
    // The file is the header, then exactly as many ciphertext bytes as plain bytes, then the tag,
    // with no padding.
    EXPECT_EQ(file.size(), header.size + kPlain.size() + kTagSize);
    EXPECT_EQ(openWith(file, "pa ss"), kPlain);
    EXPECT_EQ(openWith(file, "pa sS"), "<refused>");
    EXPECT_EQ(openWith(file, ""), "<refused>");
    EXPECT_EQ(file.find("archive bytes"), std::string::npos);
}

TEST(SealedFile, EverySealHasItsOwnNonceAndEveryKeyItsOwnSalt) {
    const auto key = fastKey("pw");
    const auto a = sealBytes(kPlain, key, "anna", "");
    const auto b = sealBytes(kPlain, key, "anna", "");
    EXPECT_NE(readSealedHeader(a).nonce, readSealedHeader(b).nonce);
    // Comparing everything after each header shows that the new nonce changes the ciphertext, not
    // just the header field.
    EXPECT_NE(a.substr(readSealedHeader(a).size), b.substr(readSealedHeader(b).size));
    // fresh draws a new salt on every call, even for the same password and settings.
    EXPECT_NE(SealKey::fresh("pw", kFast)->salt(), SealKey::fresh("pw", kFast)->salt());
}

TEST(SealedFile, LongOwnerAndHintAreCutToTheRecordsReadLength) {
    // Owner and hint of 300 and 200 characters are each cut to kMaxHeaderText, yet the body still
    // opens, so the cut does not break authentication.
    const auto file = sealBytes("x", fastKey("pw"), std::string(300, 'o'), std::string(200, 'h'));
    const auto header = readSealedHeader(file);
    EXPECT_EQ(header.owner, std::string(kMaxHeaderText, 'o'));
    EXPECT_EQ(header.hint, std::string(kMaxHeaderText, 'h'));
    EXPECT_EQ(openWith(file, "pw"), "x");
}

// No byte, header included, can change unnoticed: each flip is refused either as a damaged
// header (before any password is tried) or by the authentication.
TEST(SealedFile, EveryFlippedByteIsRefused) {
    const auto file = sealBytes(kPlain, fastKey("pw"), "anna", "hint");
    for (std::size_t i = 0; i < file.size(); ++i) {
        auto bad = file;
        bad[i] ^= 0x01;
        try {
            EXPECT_EQ(openWith(bad, "pw"), "<refused>") << "byte " << i;
        } catch (const CryptError&) {
            // A CryptError is only acceptable for a byte inside the header, which readSealedHeader
            // rejects before any key is tried. Flips in the body or tag must end as a plain
            // refusal.
            EXPECT_LT(i, readSealedHeader(file).size) << "byte " << i;
        }
    }
}

TEST(SealedFile, DamagedHeadersAreRefusedBeforeAnyKeyIsDerived) {
    const auto good = sealBytes(kPlain, fastKey("pw"), "anna", "hint");
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        const char* message;
    };
    // The cases write to fixed offsets: the version at byte 8, the algorithm at 9, passes as a
    // 32-bit count at 12, memory at 16, and the owner's length byte at 60. Writing (1 << 20) + 1
    // at 16 is reported as 1048577 KiB, just over 1 GiB.
    const Case cases[] = {
        {"cut in the fixed part", [](std::string& s) { s.resize(30); }, "cut short"},
        {"cut in the hint", [](std::string& s) { s.resize(66); }, "cut short"},
        {"no room for the tag", [](std::string& s) { s.resize(s.size() - kPlain.size() - 1); },
         "cut short"},
        {"owner length past the end", [](std::string& s) { s.resize(61); }, "cut short"},
        {"owner longer than a record allows", [](std::string& s) { s[60] = char(200); },
         "cut short"},
        {"unknown version", [](std::string& s) { s[8] = 2; }, "format version 2"},
        {"unknown algorithm", [](std::string& s) { s[9] = 7; }, "algorithms"},
        {"memory over 1 GiB", [](std::string& s) { putU32(s, 16, (1u << 20) + 1); }, "1048577 KiB"},
        {"absurd passes", [](std::string& s) { putU32(s, 12, 0xffffffffu); }, "4294967295 passes"},
        {"no passes", [](std::string& s) { putU32(s, 12, 0); }, "0 passes"},
        {"memory below the minimum", [](std::string& s) { putU32(s, 16, 4); }, "4 KiB"},
        {"passes and memory each allowed, together over a minute of work",
         [](std::string& s) {
             // 64 passes and 1 GiB are each allowed alone, but together they pass the cap on total
             // work.
             putU32(s, 12, 64);
             putU32(s, 16, 1u << 20);
         },
         "64 passes over 1048576 KiB"},
    };
    for (const auto& c : cases) {
        auto bad = good;
        c.damage(bad);
        try {
            // Every case must throw; reaching the next line means the damaged header was accepted.
            readSealedHeader(bad);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const CryptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
    // A key is never derived with settings beyond the limits, whoever asks.
    EXPECT_THROW(SealKey("pw", KdfParams{1, kMaxMemlimit + 1024}, Salt{}), CryptError);
    // One pass over the maximum is refused even at the smallest memory.
    EXPECT_THROW(SealKey("pw", KdfParams{kMaxOpslimit + 1, kMinMemlimit}, Salt{}), CryptError);
    // 5 passes at the maximum memory exceed the combined cap, while 4 passes at that memory,
    // checked below, do not.
    EXPECT_THROW(SealKey("pw", KdfParams{5, kMaxMemlimit}, Salt{}), CryptError);
    // The dearest settings still accepted, at either end.
    EXPECT_EQ(limitsProblem({4, kMaxMemlimit}), "");
    EXPECT_EQ(limitsProblem({kMaxOpslimit, kSealMemlimit}), "");
}

TEST(SealedFile, CalibrationUsesAtLeast64MiBAndThreePasses) {
    // The measured settings must reach this floor and also pass the same limits a header is
    // checked against.
    const auto p = calibratedKdfParams();
    EXPECT_GE(p.memlimit, std::uint64_t{64} << 20);
    EXPECT_GE(p.opslimit, 3u);
    EXPECT_TRUE(limitsProblem(p).empty());
}

TEST(SealedFile, ChosenKeyCostKeepsItsMemoryAndOrdersThePasses) {
    using namespace std::chrono_literals;
    constexpr std::uint64_t MiB = 1 << 20;
    struct Case {
        std::uint64_t memlimit;
        std::uint32_t fewestPasses; // OWASP pairs less than 46 MiB with at least 2 passes
    };
    std::vector<KdfParams> cheapestByMemory;
    // In order: kMinChosenMemlimit, 45 MiB, 46 MiB, kSealMemlimit and kMaxChosenMemlimit. Indices
    // 0, 3 and 4 of cheapestByMemory are compared below.
    for (const auto& c : {Case{kMinChosenMemlimit, 2}, Case{45 * MiB, 2}, Case{46 * MiB, 1},
                          Case{kSealMemlimit, 1}, Case{kMaxChosenMemlimit, 1}}) {
        SCOPED_TRACE(c.memlimit / MiB);
        // Both ends of the allowed time range are asked for at each memory. The memory must come
        // back as given, and only the number of passes may vary.
        const auto cheapest = kdfParamsForKeyTime(kMinKeyTime, c.memlimit);
        const auto dearest = kdfParamsForKeyTime(kMaxKeyTime, c.memlimit);
        for (const auto& p : {cheapest, dearest}) {
            EXPECT_EQ(p.memlimit, c.memlimit);
            EXPECT_TRUE(limitsProblem(p).empty()) << p.opslimit << " passes";
        }
        EXPECT_GE(cheapest.opslimit, c.fewestPasses);
        EXPECT_LE(cheapest.opslimit, dearest.opslimit);
        cheapestByMemory.push_back(cheapest);
    }
    // At one time, more memory never gets more passes: a memory calibrated as if it were
    // another would break this between 19 MiB, 64 MiB and 1 GiB (far enough apart that noise
    // in the measurement cannot).
    EXPECT_LE(cheapestByMemory[3].opslimit, cheapestByMemory[0].opslimit);
    EXPECT_LE(cheapestByMemory[4].opslimit, cheapestByMemory[3].opslimit);
    // The default cost stays what it was: 64 MiB, between the cheapest and the dearest time.
    EXPECT_EQ(calibratedKdfParams().memlimit, kSealMemlimit);
    // kdfParamsForKeyTime without a memory is compared with calibratedKdfParams, whose memory the
    // line above fixes at kSealMemlimit.
    EXPECT_LE(kdfParamsForKeyTime(kMinKeyTime).opslimit, calibratedKdfParams().opslimit);
    EXPECT_LE(calibratedKdfParams().opslimit, kdfParamsForKeyTime(kMaxKeyTime).opslimit);

    struct Bad {
        std::chrono::milliseconds time;
        std::uint64_t memlimit;
    };
    // Each is refused with std::invalid_argument: a zero time, a time just outside either end, and
    // a memory one MiB outside the chosen range. Even a memory only 1024 bytes above the minimum,
    // inside the range, is refused.
    for (const auto& bad :
         {Bad{0ms, kSealMemlimit}, Bad{kMinKeyTime - 1ms, kSealMemlimit},
          Bad{kMaxKeyTime + 1ms, kSealMemlimit}, Bad{kMinKeyTime, kMinChosenMemlimit - MiB},
          Bad{kMinKeyTime, kMaxChosenMemlimit + MiB}, Bad{kMinKeyTime, kMinChosenMemlimit + 1024}})
        EXPECT_THROW(kdfParamsForKeyTime(bad.time, bad.memlimit), std::invalid_argument)
            << bad.time.count() << " ms, " << bad.memlimit << " bytes";
}

} // namespace
