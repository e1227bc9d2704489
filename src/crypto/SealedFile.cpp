/*
 * Writes and reads the sealed file format: a fixed 60-byte part (magic, version, KDF and AEAD
 * identifiers, a zero reserved byte, opslimit and memlimit in KiB as little-endian words, salt,
 * nonce), owner and hint as length-prefixed texts, then the XChaCha20-Poly1305 ciphertext and tag.
 * The whole header is the associated data. Opening takes two calls in order: readSealedHeader
 * checks the bytes and records where the header ends, then openSealedBytes decrypts the rest with
 * a SealKey built from that header's salt and settings.
 */
#include "crypto/SealedFile.h"

#include "crypto/CryptError.h"

#include <algorithm>
#include <sodium.h>

namespace vrx::crypto {

// Ties the format's sizes to libsodium's, so a mismatch fails the build instead of producing
// headers the cipher reads differently.
static_assert(kNonceSize == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
static_assert(kTagSize == crypto_aead_xchacha20poly1305_ietf_ABYTES);
static_assert(kSealKeySize == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

namespace {

// Identifiers of the algorithms in the header, so that a later version can move on.
constexpr std::uint8_t kKdfArgon2id13 = 1;
constexpr std::uint8_t kAeadXChaCha20Poly1305 = 1;
// magic, version, KDF, AEAD, reserved, opslimit, memlimit in KiB, salt, nonce
constexpr std::size_t kFixedSize = 8 + 1 + 1 + 1 + 1 + 4 + 4 + kSaltSize + kNonceSize;

// Least significant byte first: 0x01020304 is written as 04 03 02 01.
void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

std::uint32_t getU32(std::string_view in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(in[at + i]);
    return v;
}

// One length byte, then at most kMaxHeaderText bytes; 127 fits the byte, and a longer text is cut,
// not refused.
void putText(std::string& out, std::string_view text) {
    const auto n = std::min(text.size(), kMaxHeaderText);
    out.push_back(static_cast<char>(n));
    out.append(text.substr(0, n));
}

// The header's bytes up to (not including) the ciphertext.
std::string headerBytes(const SealKey& key, const unsigned char* nonce, std::string_view owner,
                        std::string_view hint) {
    std::string h(kSealedMagic);
    h.push_back(static_cast<char>(kSealedVersion));
    h.push_back(static_cast<char>(kKdfArgon2id13));
    h.push_back(static_cast<char>(kAeadXChaCha20Poly1305));
    h.push_back('\0');
    putU32(h, key.params().opslimit);
    // Stored in KiB; a SealKey only exists for settings that pass limitsProblem, which requires
    // whole KiB and at most 1 GiB, so nothing is lost and 2^20 fits the word.
    putU32(h, static_cast<std::uint32_t>(key.params().memlimit >> 10));
    h.append(reinterpret_cast<const char*>(key.salt().data()), kSaltSize);
    h.append(reinterpret_cast<const char*>(nonce), kNonceSize);
    putText(h, owner);
    putText(h, hint);
    return h;
}

const unsigned char* bytesOf(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

} // namespace

bool looksSealed(std::string_view fileBytes) {
    return fileBytes.substr(0, kSealedMagic.size()) == kSealedMagic;
}

SealedHeader readSealedHeader(std::string_view in) {
    const CryptError cut("it is cut short");
    if (!looksSealed(in) || in.size() < kFixedSize)
        throw cut;
    if (static_cast<std::uint8_t>(in[8]) != kSealedVersion)
        throw CryptError("it is sealed in format version " +
                         std::to_string(static_cast<unsigned char>(in[8])) +
                         ", which this program does not know");
    if (static_cast<std::uint8_t>(in[9]) != kKdfArgon2id13 ||
        static_cast<std::uint8_t>(in[10]) != kAeadXChaCha20Poly1305 || in[11] != '\0')
        throw CryptError("it is sealed with algorithms this program does not know");
    SealedHeader h;
    h.kdf.opslimit = getU32(in, 12);
    h.kdf.memlimit = std::uint64_t{getU32(in, 16)} << 10;
    std::copy_n(bytesOf(in) + 20, kSaltSize, h.salt.begin());
    std::copy_n(bytesOf(in) + 20 + kSaltSize, kNonceSize, h.nonce.begin());
    std::size_t at = kFixedSize;
    // Owner before hint, the order headerBytes writes them; at < in.size() keeps in.size() - at -
    // 1 from wrapping below zero.
    for (std::string* text : {&h.owner, &h.hint}) {
        if (at >= in.size())
            throw cut;
        const std::size_t n = static_cast<unsigned char>(in[at]);
        if (n > kMaxHeaderText || in.size() - at - 1 < n)
            throw cut;
        text->assign(in.substr(at + 1, n));
        at += 1 + n;
    }
    // A whole tag after the header lets openSealedBytes subtract kTagSize without wrapping; the
    // limits are checked only once the layout is known to be whole.
    if (in.size() - at < kTagSize)
        throw cut;
    if (const auto problem = limitsProblem(h.kdf); !problem.empty())
        throw CryptError(problem);
    h.size = at;
    return h;
}

std::string sealBytes(std::string_view plain, const SealKey& key, std::string_view owner,
                      std::string_view hint) {
    ensureSodium();
    std::array<unsigned char, kNonceSize> nonce;
    randombytes_buf(nonce.data(), nonce.size());
    std::string out = headerBytes(key, nonce.data(), owner, hint);
    const std::size_t headerSize = out.size();
    // Sized before any pointer into `out` is taken, so the header used as associated data and the
    // ciphertext target stay valid and do not overlap.
    out.resize(headerSize + plain.size() + kTagSize);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        reinterpret_cast<unsigned char*>(out.data()) + headerSize, &written, bytesOf(plain),
        plain.size(), bytesOf(out), headerSize, nullptr, nonce.data(), key.bytes());
    out.resize(headerSize + written);
    return out;
}

bool openSealedBytes(std::string_view in, const SealedHeader& header, const SealKey& key,
                     std::string& plain) {
    ensureSodium();
    // Relies on `header` coming from readSealedHeader over these same bytes, which leaves at least
    // kTagSize bytes here.
    const auto cipher = in.substr(header.size);
    plain.resize(cipher.size() - kTagSize);
    unsigned long long length = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(plain.data()), &length, nullptr, bytesOf(cipher),
            cipher.size(), bytesOf(in), header.size, header.nonce.data(), key.bytes()) != 0) {
        // Zeroes whatever the buffer held so nothing partial is returned.
        wipe(plain);
        return false;
    }
    plain.resize(length);
    return true;
}

} // namespace vrx::crypto
