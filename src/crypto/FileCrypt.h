#pragma once

#include <cstddef>
#include <string>

namespace vrx::crypto {

// A block cipher that encrypts buffers and whole files. Every failure throws CryptError with
// the message text meant for the user, before anything is changed.
class FileCrypt {
public:
    static constexpr int kModeECB = 0;
    static constexpr int kModeCBC = 1;
    static constexpr int kModeCFB = 2;
    static constexpr int kPadZero = 0;
    static constexpr int kPadSpace = 1;
    static constexpr int kPadCount = 2;
    static constexpr std::size_t kSignatureSize = 32;

    virtual ~FileCrypt() = default;
    FileCrypt(const FileCrypt&) = delete;
    FileCrypt& operator=(const FileCrypt&) = delete;

    // Writes the kSignatureSize bytes that identify cipher, key, mode and padding.
    virtual void GetSignature(unsigned char* out) = 0;
    // n must be a positive multiple of the block size; in and out may be the same buffer.
    virtual void Encrypt(const unsigned char* in, unsigned char* out, std::size_t n) = 0;
    virtual void Decrypt(const unsigned char* in, unsigned char* out, std::size_t n) = 0;
    virtual void ResetChain() = 0;

    // Pads n bytes up to a multiple of the block size (writing after them, so the buffer must
    // have room) and returns the new length; a full last block is left alone.
    std::size_t Pad(unsigned char* buffer, std::size_t n);

    bool initialized() const { return m_bInitialized; }
    int blockSize() const { return m_iBlockSize; }
    int keyLength() const { return m_iKeyLength; }
    int mode() const { return m_iMode; }
    int padding() const { return m_iPadding; }

protected:
    FileCrypt(int blockSize, int keyLength) : m_iBlockSize(blockSize), m_iKeyLength(keyLength) {}

    void requireInitialized() const;
    void requireBlockSize(std::size_t n) const;

    bool m_bInitialized = false;
    int m_iBlockSize;
    int m_iKeyLength;
    int m_iMode = kModeECB;
    int m_iPadding = kPadZero;
};

} // namespace vrx::crypto
