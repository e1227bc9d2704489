#include "crypto/RecordCipher.h"

#include "crypto/BlowfishCipher.h"

#include <algorithm>
#include <cstring>

namespace vrx::crypto {

RecordCipher::RecordCipher(std::string_view key) : key_(key) {}

RecordCipher::~RecordCipher() = default;

BlowfishCipher& RecordCipher::cipher() {
    if (!cipher_)
        cipher_ = std::make_unique<BlowfishCipher>();
    // The key is copied as a bounded string copy does: up to its first zero byte, then zeros
    // to the full key length. All of it is the key, so short keys are not repeated.
    unsigned char keyBuffer[BlowfishCipher::kKeyLength] = {};
    const std::size_t n =
        std::min(std::strlen(key_.c_str()), static_cast<std::size_t>(BlowfishCipher::kKeyLength));
    std::memcpy(keyBuffer, key_.data(), n);
    const unsigned char chain[BlowfishCipher::kBlockSize] = {};
    cipher_->Initialize(keyBuffer, BlowfishCipher::kKeyLength, chain, FileCrypt::kModeECB,
                        FileCrypt::kPadZero);
    return *cipher_;
}

int RecordCipher::keyScheduleCount() const {
    return cipher_ ? cipher_->keyScheduleCount() : 0;
}

std::size_t RecordCipher::recordSize(std::size_t plainSize) {
    const std::size_t block = BlowfishCipher::kBlockSize;
    return FileCrypt::kSignatureSize + (plainSize + block - 1) / block * block;
}

std::string RecordCipher::encrypt(std::string_view plain) {
    BlowfishCipher& c = cipher();
    std::string record(recordSize(plain.size()), '\0');
    const std::size_t body = record.size() - FileCrypt::kSignatureSize;
    auto* bytes = reinterpret_cast<unsigned char*>(record.data());
    c.GetSignature(bytes);
    if (body > 0) {
        // The zero padding is already in place.
        std::memcpy(bytes + FileCrypt::kSignatureSize, plain.data(), plain.size());
        c.Encrypt(bytes + FileCrypt::kSignatureSize, bytes + FileCrypt::kSignatureSize, body);
    }
    return record;
}

std::string RecordCipher::decrypt(std::string_view record, std::string_view sourceName) {
    BlowfishCipher& c = cipher();
    unsigned char expected[FileCrypt::kSignatureSize];
    c.GetSignature(expected);
    unsigned char found[FileCrypt::kSignatureSize] = {};
    if (!record.empty())
        std::memcpy(found, record.data(), std::min(record.size(), FileCrypt::kSignatureSize));
    if (std::memcmp(expected, found, FileCrypt::kSignatureSize) != 0)
        throw CryptError("FileCrypt ERROR: File " + std::string(sourceName) +
                         " cannot be Correctly Decrypted!");
    std::string plain(record.substr(FileCrypt::kSignatureSize));
    if (!plain.empty()) {
        auto* bytes = reinterpret_cast<unsigned char*>(plain.data());
        c.Decrypt(bytes, bytes, plain.size()); // keeps the zero padding, as the file form does
    }
    return plain;
}

} // namespace vrx::crypto
