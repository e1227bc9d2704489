#pragma once

#include "crypto/SecretBytes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vrx::crypto {

// Cost of Argon2id: passes over memory and memory in bytes.
struct KdfParams {
    std::uint32_t opslimit = 0;
    std::uint64_t memlimit = 0;
    bool operator==(const KdfParams&) const = default;
};

inline constexpr std::size_t kSaltSize = 16;
inline constexpr std::size_t kSealKeySize = 32;
using Salt = std::array<unsigned char, kSaltSize>;

// What a file may ask of this machine before a password is even checked; beyond these an
// open is refused instead of hanging or exhausting memory.
inline constexpr std::uint64_t kMaxMemlimit = std::uint64_t{1} << 30;
inline constexpr std::uint64_t kMinMemlimit = 8 * 1024;
inline constexpr std::uint32_t kMaxOpslimit = 64;
// Passes times memory in bytes: the time a derivation takes grows with both, and the two
// maxima together would be over a minute of work.
inline constexpr std::uint64_t kMaxWork = std::uint64_t{4} << 30;
// What a new seal uses (RFC 9106's second recommendation: at least 3 passes over 64 MiB).
inline constexpr std::uint64_t kSealMemlimit = std::uint64_t{64} << 20;
inline constexpr std::uint32_t kMinSealOpslimit = 3;
inline constexpr std::uint32_t kMaxSealOpslimit = 32;
static_assert(kMaxSealOpslimit * kSealMemlimit <= kMaxWork, "a file this program seals must open");

// Why a file's key settings are beyond the limits above (text to follow "cannot be opened:
// "); empty when they are within them. Memory is counted in whole KiB.
std::string limitsProblem(const KdfParams& params);

// Settings for a new seal: 64 MiB, and as many passes as take about half a second on this
// machine (kMinSealOpslimit to kMaxSealOpslimit). Measured once per process, the first time it is
// asked.
KdfParams calibratedKdfParams();

// The file key derived from the access password with Argon2id, with the salt and settings
// it came from. The key lives in guarded memory; the password is not kept.
class SealKey {
public:
    // CryptError carries the reason after "cannot be opened: ".
    // Throws CryptError when the settings are out of limits, std::bad_alloc when the memory
    // for the derivation cannot be had.
    SealKey(std::string_view password, const KdfParams& params, const Salt& salt);

    // A key under a fresh random salt (a new file, a conversion, a password change).
    static std::unique_ptr<SealKey> fresh(std::string_view password, const KdfParams& params);

    const KdfParams& params() const { return params_; }
    const Salt& salt() const { return salt_; }
    const unsigned char* bytes() const { return key_.data(); }

private:
    KdfParams params_;
    Salt salt_;
    SecretBytes key_{kSealKeySize};
};

} // namespace vrx::crypto
