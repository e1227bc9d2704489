/*
 * Computes SHA-256 piece by piece. AddData keeps a partial 64-byte block in m_block, compresses
 * each full block into m_hash and counts the length in bits. FinalDigest appends the padding and
 * the length, writes the 32-byte digest big-endian and calls reset, so the object can hash a new
 * message. m_bDataAdded makes FinalDigest refuse a message to which nothing was added.
 */
#include "crypto/CSHA.h"

#include "crypto/CryptError.h"

#include <algorithm>
#include <cstring>

namespace vrx::crypto {

namespace {

// One constant per round of compress; round i adds kRound[i].
constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// The starting state that reset loads into m_hash.
constexpr std::uint32_t kInitialHash[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                           0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

inline std::uint32_t rotr(std::uint32_t x, int n) {
    // n is always between 2 and 25 here, so neither shift is by 32.
    return (x >> n) | (x << (32 - n));
}

inline std::uint32_t loadBE(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

inline void storeBE(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

} // namespace

void CSHA::reset() {
    std::memcpy(m_hash, kInitialHash, sizeof m_hash);
    m_bitCount = 0;
    std::memset(m_block, 0, sizeof m_block);
    m_bDataAdded = false;
}

void CSHA::compress(const unsigned char* block) {
    // Message schedule: the first 16 words are the block read big-endian, and the other 48 are
    // mixed from earlier words.
    std::uint32_t w[64];
    for (int i = 0; i < 16; ++i)
        w[i] = loadBE(block + 4 * i);
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = m_hash[0], b = m_hash[1], c = m_hash[2], d = m_hash[3];
    std::uint32_t e = m_hash[4], f = m_hash[5], g = m_hash[6], h = m_hash[7];
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t t1 =
            h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
        const std::uint32_t t2 =
            (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // The round results are added to the previous state rather than replacing it.
    m_hash[0] += a;
    m_hash[1] += b;
    m_hash[2] += c;
    m_hash[3] += d;
    m_hash[4] += e;
    m_hash[5] += f;
    m_hash[6] += g;
    m_hash[7] += h;
}

void CSHA::AddData(const unsigned char* data, std::size_t length) {
    if (length == 0)
        throw CryptError("FileCrypt ERROR: in CSHA::AddData(), Data Length should be > 0!");
    // Counts the bytes already waiting in m_block from the bit count before it grows: after 70
    // bytes, used is 6.
    std::size_t used = static_cast<std::size_t>((m_bitCount / 8) % 64);
    m_bitCount += static_cast<std::uint64_t>(length) * 8;
    m_bDataAdded = true;
    // A partial block is filled first; if the new data does not complete it, everything stays
    // buffered.
    if (used > 0) {
        const std::size_t take = std::min(length, 64 - used);
        std::memcpy(m_block + used, data, take);
        data += take;
        length -= take;
        used += take;
        if (used < 64)
            return;
        compress(m_block);
    }
    // Whole blocks are compressed straight from the caller's data, and only the tail is copied to
    // m_block.
    for (; length >= 64; data += 64, length -= 64)
        compress(data);
    if (length > 0)
        std::memcpy(m_block, data, length);
}

void CSHA::FinalDigest(unsigned char* out) {
    if (!m_bDataAdded)
        throw CryptError("FileCrypt ERROR: in CSHA::FinalDigest(), No data Added before call!");
    const std::uint64_t bits = m_bitCount;
    std::size_t used = static_cast<std::size_t>((bits / 8) % 64);
    // The 0x80 marker always fits, since used is at most 63 before it.
    m_block[used++] = 0x80;
    // The length needs the last 8 bytes. With 60 bytes buffered, used becomes 61, so this block is
    // zero-filled and compressed, and the length goes into a new block. With 55 bytes buffered,
    // used becomes 56 and the length still fits.
    if (used > 56) {
        std::memset(m_block + used, 0, 64 - used);
        compress(m_block);
        used = 0;
    }
    std::memset(m_block + used, 0, 56 - used);
    // The bit length goes in high word first.
    storeBE(m_block + 56, static_cast<std::uint32_t>(bits >> 32));
    storeBE(m_block + 60, static_cast<std::uint32_t>(bits));
    compress(m_block);
    for (int i = 0; i < 8; ++i)
        storeBE(out + 4 * i, m_hash[i]);
    // Clears all state, including the buffered bytes.
    reset();
}

} // namespace vrx::crypto
