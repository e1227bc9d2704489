#pragma once

#include "crypto/SecretBytes.h"

#include <array>
#include <chrono>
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

// The key cost a user may choose for a new seal, as the time one derivation takes on this
// machine (from the cheapest the field's tools offer up to ten seconds) and the memory it
// fills (64 MiB unless chosen). The memory may go down to 19 MiB, OWASP's least recommended
// Argon2id memory, which it pairs with at least 2 passes (1 pass from 46 MiB up), and up to
// the most a file may ask; the passes stay within the work limit, so every build that reads
// sealed files opens the result.
inline constexpr std::chrono::milliseconds kMinKeyTime{100};
inline constexpr std::chrono::milliseconds kMaxKeyTime{10'000};
inline constexpr std::uint64_t kMinChosenMemlimit = std::uint64_t{19} << 20;
inline constexpr std::uint64_t kMaxChosenMemlimit = kMaxMemlimit;
inline constexpr std::uint64_t kOnePassMemlimit = std::uint64_t{46} << 20;
inline constexpr std::uint32_t kMaxChosenOpslimit =
    static_cast<std::uint32_t>(kMaxWork / kSealMemlimit);
static_assert(kMaxChosenOpslimit <= kMaxOpslimit, "a file sealed at a chosen cost must open");
static_assert(kMinChosenMemlimit >= kMinMemlimit, "the least chosen memory must open");

// The fewest and the most passes a chosen cost may have over `memlimit` bytes.
std::uint32_t fewestPassesFor(std::uint64_t memlimit);
std::uint32_t mostPassesFor(std::uint64_t memlimit);

// Settings for a new seal: 64 MiB, and as many passes as take about half a second on this
// machine (kMinSealOpslimit to kMaxSealOpslimit).
KdfParams calibratedKdfParams();

// Settings for a new seal at a cost the user chose (time kMinKeyTime to kMaxKeyTime, memory
// kMinChosenMemlimit to kMaxChosenMemlimit in whole MiB, else std::invalid_argument):
// `memlimit`, and as many passes as take about `target` on this machine, from
// fewestPassesFor to mostPassesFor.
KdfParams kdfParamsForKeyTime(std::chrono::milliseconds target,
                              std::uint64_t memlimit = kSealMemlimit);

// About how long a derivation with these settings takes on this machine.
std::chrono::milliseconds estimatedKeyTime(const KdfParams& params);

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
