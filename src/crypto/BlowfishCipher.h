#pragma once

#include "crypto/FileCrypt.h"

#include <cstdint>
#include <memory>

namespace vrx::crypto {

// Blowfish (64-bit block, 16 rounds) as a FileCrypt. The key is spread over a 56-byte internal
// key (repeated when shorter, cut when longer) and the schedule runs only when that changes.
// Blocks are two big-endian 32-bit words.
class BlowfishCipher : public FileCrypt {
public:
    static constexpr const char* kIdentifier = "BLOWFISH";
    static constexpr int kBlockSize = 8;
    static constexpr int kKeyLength = 56;

    BlowfishCipher();
    ~BlowfishCipher() override;

    // chain: 8 bytes (null reads as zeros); mode 0..2 (ECB, CBC, CFB); padding 0..2 (zero
    // bytes, blanks, pad count). Throws CryptError on an absent key, a key size below 1, or
    // a mode or padding out of range.
    void Initialize(const unsigned char* key, int keySize, const unsigned char* chain, int mode,
                    int padding);

    void GetSignature(unsigned char* out) override;
    void Encrypt(const unsigned char* in, unsigned char* out, std::size_t n) override;
    void Decrypt(const unsigned char* in, unsigned char* out, std::size_t n) override;
    void ResetChain() override;

    // How often the key schedule has run on this object (it is skipped for an unchanged key).
    int keyScheduleCount() const { return m_iScheduleRuns; }

private:
    void keySchedule();
    void encryptBlock(std::uint32_t& l, std::uint32_t& r) const;
    void decryptBlock(std::uint32_t& l, std::uint32_t& r) const;

    std::unique_ptr<unsigned char[]> m_pKey; // kKeyLength bytes once initialised
    std::uint32_t m_initChain[2] = {0, 0};
    std::uint32_t m_chain[2] = {0, 0};
    std::uint32_t m_P[18];
    std::uint32_t m_S[4][256];
    int m_iScheduleRuns = 0;
};

} // namespace vrx::crypto
