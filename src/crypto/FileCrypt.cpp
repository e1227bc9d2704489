/*
 * Holds the checks that the FileCrypt ciphers share and the padding of a last partial block.
 */
#include "crypto/FileCrypt.h"

#include "crypto/CryptError.h"

#include <cstring>

namespace vrx::crypto {

void FileCrypt::requireInitialized() const {
    if (!m_bInitialized)
        throw CryptError("FileCrypt ERROR: Encryption/Decryption Object not Initialized!");
}

void FileCrypt::requireBlockSize(std::size_t n) const {
    // Zero is rejected, like any partial block.
    if (n == 0 || n % static_cast<std::size_t>(m_iBlockSize) != 0)
        throw CryptError("Illegal Block Size!");
}

std::size_t FileCrypt::Pad(unsigned char* buffer, std::size_t n) {
    requireInitialized();
    const std::size_t block = static_cast<std::size_t>(m_iBlockSize);
    const std::size_t r = n % block;
    if (r == 0)
        return n;
    // Example with 8-byte blocks: n = 13 gives r = 5 and count 3, so three fill bytes follow and
    // 16 is returned; with kPadCount each fill byte is 3.
    const std::size_t count = block - r;
    unsigned char fill = 0x00;
    if (m_iPadding == kPadSpace)
        fill = 0x20;
    else if (m_iPadding == kPadCount)
        fill = static_cast<unsigned char>(count);
    std::memset(buffer + n, fill, count);
    return n + count;
}

} // namespace vrx::crypto
