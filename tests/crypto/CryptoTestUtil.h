/*
 * Shared helpers for the crypto tests. OpenSSL Blowfish and SHA-256 serve as independent
 * references. Also provided are hex conversion, seeded random bytes, whole-file reads and writes,
 * and a temporary directory removed with its object. Everything is inline so that each test file
 * can include the header.
 */
#pragma once

// Test helpers: OpenSSL as an independent oracle, hex conversion and temporary directories.

#include "crypto/CryptError.h"

#include <openssl/blowfish.h>
#include <openssl/sha.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>

namespace vrx::crypto::test {

// The text of the CryptError that f throws, or "<no error>".
template <class F> std::string cryptErrorOf(F&& f) {
    // Only CryptError is caught; any other exception propagates and fails the test.
    try {
        f();
    } catch (const CryptError& e) {
        return e.what();
    }
    return "<no error>";
}

inline std::string fromHex(std::string_view hex) {
    std::string out;
    // Each pair of hex digits becomes one byte; an unpaired final digit is ignored.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return out;
}

inline std::string toHex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        // High nibble first, in upper case: 0x4E gives "4E".
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The pointer is valid only while s's storage is alive.
inline const unsigned char* u8(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Blowfish from OpenSSL keyed with exactly these key bytes (its schedule cycles over them).
class OsslBlowfish {
public:
    explicit OsslBlowfish(std::string_view key) {
        BF_set_key(&key_, static_cast<int>(key.size()), u8(key));
    }
    std::string ecb(std::string_view data, bool encrypt = true) const {
        std::string out(data.size(), '\0');
        // Only whole 8-byte blocks are processed; a partial tail stays zero.
        for (std::size_t i = 0; i + 8 <= data.size(); i += 8)
            BF_ecb_encrypt(u8(data) + i, reinterpret_cast<unsigned char*>(out.data()) + i, &key_,
                           encrypt ? BF_ENCRYPT : BF_DECRYPT);
        return out;
    }
    // The IV is taken by value because OpenSSL updates it in place, so each call starts a fresh
    // chain.
    std::string cbc(std::string_view data, std::string iv, bool encrypt) const {
        std::string out(data.size(), '\0');
        BF_cbc_encrypt(
            u8(data), reinterpret_cast<unsigned char*>(out.data()), static_cast<long>(data.size()),
            &key_, reinterpret_cast<unsigned char*>(iv.data()), encrypt ? BF_ENCRYPT : BF_DECRYPT);
        return out;
    }
    std::string cfb(std::string_view data, std::string iv, bool encrypt) const {
        std::string out(data.size(), '\0');
        // num 0 starts at the beginning of the feedback block.
        int num = 0;
        BF_cfb64_encrypt(u8(data), reinterpret_cast<unsigned char*>(out.data()),
                         static_cast<long>(data.size()), &key_,
                         reinterpret_cast<unsigned char*>(iv.data()), &num,
                         encrypt ? BF_ENCRYPT : BF_DECRYPT);
        return out;
    }

private:
    BF_KEY key_;
};

inline std::string osslSha256(std::string_view data) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(u8(data), data.size(), digest);
    return std::string(reinterpret_cast<char*>(digest), sizeof digest);
}

inline std::string randomBytes(std::mt19937& rng, std::size_t n) {
    std::string s(n, '\0');
    for (auto& c : s)
        c = static_cast<char>(rng() & 0xff);
    return s;
}

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A missing file yields an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Only writing reports failure, by throwing.
    if (!out)
        throw std::runtime_error("cannot write " + p.string());
}

// A fresh directory under the system temporary directory, removed with the object.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vrx-crypto-XXXXXX").string();
        // mkdtemp replaces XXXXXX in place and creates the directory readable by its owner only.
        if (!mkdtemp(tmpl.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code form keeps the destructor from throwing.
        std::filesystem::remove_all(path_, ec);
    }
    // A string result can go straight to writeFile or an ifstream.
    std::string operator/(std::string_view name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace vrx::crypto::test
