#pragma once

#include "crypto/SealKey.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vrx::crypto {

// A sealed password file: a header, then the complete legacy password file encrypted and
// authenticated with XChaCha20-Poly1305 under the key derived from the access password. The
// whole header is the associated data, so no byte of the file can change unnoticed.
// docs/FORMAT.md gives the layout byte by byte.
inline constexpr std::string_view kSealedMagic = "VAULTRIX";
inline constexpr std::uint8_t kSealedVersion = 1;
inline constexpr std::size_t kNonceSize = 24;
inline constexpr std::size_t kTagSize = 16;
// The owner's name and the password hint are stored readable (the log-in dialog shows them
// before any password is typed), each cut to this many bytes as the account record is read.
inline constexpr std::size_t kMaxHeaderText = 127;

struct SealedHeader {
    KdfParams kdf;
    Salt salt{};
    std::array<unsigned char, kNonceSize> nonce{};
    std::string owner;
    std::string hint;
    std::size_t size = 0; // bytes of the header, the associated data
};

// True when the bytes begin with the sealed magic (they may still be damaged).
bool looksSealed(std::string_view fileBytes);

// Reads and checks the header of a file that looksSealed. Throws CryptError, whose text
// follows "cannot be opened: ", when it is cut short, of an unknown version or algorithm, or
// asks for key settings beyond the limits.
SealedHeader readSealedHeader(std::string_view fileBytes);

// The sealed file of `plain` under `key`, with a fresh random nonce.
std::string sealBytes(std::string_view plain, const SealKey& key, std::string_view owner,
                      std::string_view hint);

// Decrypts a sealed file whose header is `header`; false, with `plain` empty, when the key
// is not the file's or any byte of the file was changed.
bool openSealedBytes(std::string_view fileBytes, const SealedHeader& header, const SealKey& key,
                     std::string& plain);

} // namespace vrx::crypto
