#include "crypto/SealKey.h"

#include "crypto/CryptError.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <new>
#include <sodium.h>

namespace vrx::crypto {

static_assert(kSaltSize == crypto_pwhash_SALTBYTES);

namespace {

void derive(unsigned char* out, std::string_view password, const KdfParams& params,
            const Salt& salt) {
    if (crypto_pwhash(out, kSealKeySize, password.data(), password.size(), salt.data(),
                      params.opslimit, static_cast<std::size_t>(params.memlimit),
                      crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::bad_alloc(); // the only failure left once the settings are checked
}

constexpr double kTargetSeconds = 0.5;

KdfParams measure() {
    const KdfParams probe{kMinSealOpslimit, kSealMemlimit};
    Salt salt{};
    SecretBytes out(kSealKeySize);
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    derive(out.data(), "calibration", probe, salt);
    // Processor time, unless the wall time is shorter (other threads of this process count in
    // the former): on a busy machine the wall time grows with the other programs' work, and
    // a file sealed then would get fewer passes than the machine can afford.
    const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const double seconds =
        std::min(cpuSeconds,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // Time grows linearly with the passes.
    const double perPass = std::max(seconds / probe.opslimit, 1e-6);
    const auto passes = static_cast<std::uint32_t>(std::lround(kTargetSeconds / perPass));
    return {std::clamp(passes, kMinSealOpslimit, kMaxSealOpslimit), kSealMemlimit};
}

} // namespace

std::string limitsProblem(const KdfParams& p) {
    // The product last: the bounds before it keep it from overflowing.
    if (p.opslimit >= crypto_pwhash_OPSLIMIT_MIN && p.opslimit <= kMaxOpslimit &&
        p.memlimit >= kMinMemlimit && p.memlimit <= kMaxMemlimit && p.memlimit % 1024 == 0 &&
        p.opslimit * p.memlimit <= kMaxWork)
        return {};
    return "its key settings are beyond what this program accepts (" + std::to_string(p.opslimit) +
           " passes over " + std::to_string(p.memlimit >> 10) + " KiB; at most " +
           std::to_string(kMaxOpslimit) + " passes, " + std::to_string(kMaxMemlimit >> 10) +
           " KiB, and " + std::to_string(kMaxWork >> 10) + " KiB in all passes together)";
}

KdfParams calibratedKdfParams() {
    ensureSodium();
    static const KdfParams measured = measure();
    return measured;
}

SealKey::SealKey(std::string_view password, const KdfParams& params, const Salt& salt)
    : params_(params), salt_(salt) {
    if (const auto problem = limitsProblem(params); !problem.empty())
        throw CryptError(problem);
    derive(key_.data(), password, params, salt);
}

std::unique_ptr<SealKey> SealKey::fresh(std::string_view password, const KdfParams& params) {
    ensureSodium();
    Salt salt;
    randombytes_buf(salt.data(), salt.size());
    return std::make_unique<SealKey>(password, params, salt);
}

} // namespace vrx::crypto
