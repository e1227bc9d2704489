/*
 * Tests CDoubleBuffering, which reads a stream through a caller's ring buffer and hands the bytes
 * out in chunks. GetData returns full chunks of the requested length while enough data remains,
 * then the remainder, then 0 from then on. Bytes come out in stream order from the stream's
 * position at construction. A length of -1 means the length given at construction. Construction
 * checks ring size, then stream state, then chunk length; with a 1024-byte ring, lengths 1 to 512
 * are accepted.
 */
#include "crypto/CDoubleBuffering.h"

#include "CryptoTestUtil.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace vrx::crypto {
namespace {

using test::cryptErrorOf;

// Chunk lengths returned until (and including) the first 0, and the bytes they carried.
std::vector<int> drain(CDoubleBuffering& db, std::string& collected, int length = -1) {
    // The 100000-call cap ends the loop if 0 never arrives, so a failure cannot hang the test.
    std::vector<int> sizes;
    char chunk[512];
    for (;;) {
        const int n = db.GetData(chunk, length);
        sizes.push_back(n);
        collected.append(chunk, static_cast<std::size_t>(n));
        if (n == 0 || sizes.size() > 100000)
            return sizes;
    }
}

TEST(CDoubleBufferingTest, ThousandBytesInChunksOf384) {
    std::mt19937 rng(1);
    const std::string data = test::randomBytes(rng, 1000);
    std::istringstream in(data);
    char ring[1024];
    CDoubleBuffering db(in, ring, 1024, 384);
    std::string got;
    // 1000 = 384 + 384 + 232.
    EXPECT_EQ(drain(db, got), (std::vector<int>{384, 384, 232, 0}));
    EXPECT_EQ(got, data);
    char chunk[384];
    EXPECT_EQ(db.GetData(chunk), 0) << "the end stays the end";
}

// Every length around the half and ring boundaries, read from a real file and with several
// chunk lengths: full chunks until the end, then the rest, then 0; bytes in order.
TEST(CDoubleBufferingTest, ChunksCoverAnyLength) {
    test::TempDir dir;
    std::mt19937 rng(3);
    for (int length : {1, 7, 384, 512}) {
        for (std::size_t size :
             {0, 1, 383, 384, 385, 511, 512, 513, 768, 1023, 1024, 1025, 1536, 2048, 3000, 5121}) {
            SCOPED_TRACE("chunk " + std::to_string(length) + " size " + std::to_string(size));
            const std::string data = test::randomBytes(rng, size);
            test::writeFile(dir / "in", data);
            std::ifstream in(dir / "in", std::ios::binary);
            char ring[1024];
            CDoubleBuffering db(in, ring, 1024, length);
            std::string got;
            const std::vector<int> sizes = drain(db, got);
            ASSERT_EQ(got, data);
            // Example: size 1025 with length 384 gives 384, 384, 257, 0.
            std::vector<int> expected(size / length, length);
            if (size % length)
                expected.push_back(static_cast<int>(size % length));
            expected.push_back(0);
            ASSERT_EQ(sizes, expected);
        }
    }
}

TEST(CDoubleBufferingTest, ReadsFromTheStreamPosition) {
    std::istringstream in("HEADERbody");
    char skip[6];
    // Six bytes are consumed before construction, so reading starts at "body".
    in.read(skip, 6);
    char ring[16];
    CDoubleBuffering db(in, ring, 16, 8);
    std::string got;
    drain(db, got);
    EXPECT_EQ(got, "body");
}

TEST(CDoubleBufferingTest, ConstructionChecksInOrder) {
    char ring[1024];
    std::istringstream good("data");
    std::ifstream closed;
    // An odd ring size is reported even with a closed stream, and a closed stream even with a bad
    // length, which shows the order of the checks.
    EXPECT_EQ(cryptErrorOf([&] { CDoubleBuffering(closed, ring, 1023, 0); }),
              "CDoubleBuffering: m_iSize should be Even Number!");
    EXPECT_EQ(cryptErrorOf([&] { CDoubleBuffering(closed, ring, 1024, 0); }),
              "CDoubleBuffering: Referenced File not Opened or in Bad State!");
    std::istringstream bad("x");
    bad.setstate(std::ios::badbit);
    EXPECT_EQ(cryptErrorOf([&] { CDoubleBuffering(bad, ring, 1024, 384); }),
              "CDoubleBuffering: Referenced File not Opened or in Bad State!");
    // With a good stream and ring, only the length can fail.
    for (int length : {0, -1, 513})
        EXPECT_EQ(cryptErrorOf([&] { CDoubleBuffering(good, ring, 1024, length); }),
                  "CDoubleBuffering: Illegal Construction Data!")
            << length;
    EXPECT_EQ(cryptErrorOf([&] { CDoubleBuffering(good, ring, 1024, 512); }), "<no error>");
}

TEST(CDoubleBufferingTest, GetDataRejectsIllegalLengths) {
    std::istringstream in("some data");
    char ring[1024], out[1024];
    CDoubleBuffering db(in, ring, 1024, 384);
    for (int length : {0, -2, 513})
        EXPECT_EQ(cryptErrorOf([&] { db.GetData(out, length); }),
                  "CDoubleBuffering::GetData(): Illegal iDataLen!")
            << length;
    // Only 9 bytes are available, so the largest request returns 9.
    EXPECT_EQ(db.GetData(out, 512), 9) << "the largest legal request";
}

} // namespace
} // namespace vrx::crypto
