#pragma once

#include <cstddef>
#include <cstdint>

namespace vrx::crypto {

// SHA-256 (FIPS 180-2), fed piecewise. FinalDigest hands out the digest and starts over.
class CSHA {
public:
    static constexpr std::size_t kDigestSize = 32;

    CSHA() { reset(); }

    // Throws CryptError when length is 0.
    void AddData(const unsigned char* data, std::size_t length);
    // Writes kDigestSize bytes; throws CryptError when nothing was added since the last reset.
    void FinalDigest(unsigned char* out);

private:
    void reset();
    void compress(const unsigned char* block);

    std::uint32_t m_hash[8];
    std::uint64_t m_bitCount;
    unsigned char m_block[64];
    bool m_bDataAdded;
};

} // namespace vrx::crypto
