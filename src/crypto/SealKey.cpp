#include "crypto/SealKey.h"

#include "crypto/CryptError.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <new>
#include <sodium.h>
#include <stdexcept>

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

constexpr double kDefaultSeconds = 0.5;

// Seconds a derivation with `passes` over 64 MiB takes here: processor time, unless the wall
// time is shorter (other threads of this process count in the former). On a busy machine the
// wall time grows with the other programs' work, and a file sealed then would get fewer
// passes than the machine can afford.
double timedDerivation(std::uint32_t passes) {
    Salt salt{};
    SecretBytes out(kSealKeySize);
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    derive(out.data(), "calibration", KdfParams{passes, kSealMemlimit}, salt);
    const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    return std::min(
        cpuSeconds,
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

// A derivation takes a fixed part (mapping, filling and clearing the memory) and a part per
// pass; at one or two passes the fixed part is a third of the whole, so probes at one and at
// four passes tell them apart instead of dividing one probe by its passes. Each probe runs
// twice and counts its faster run: on a busy machine the other programs only ever add time.
struct DerivationCost {
    double fixedSeconds = 0;
    double perPassSeconds = 0;
};

DerivationCost measureCost() {
    constexpr std::uint32_t kLong = 4;
    double one = timedDerivation(1);
    double four = timedDerivation(kLong);
    one = std::min(one, timedDerivation(1));
    four = std::min(four, timedDerivation(kLong));
    double perPass = (four - one) / (kLong - 1);
    if (perPass <= 0) // probes disturbed beyond use: count the whole as passes
        perPass = four / kLong;
    perPass = std::max(perPass, 1e-6);
    return {std::clamp(one - perPass, 0.0, four), perPass};
}

// Measured once per process, the first time it is asked.
const DerivationCost& derivationCost() {
    ensureSodium();
    static const DerivationCost measured = measureCost();
    return measured;
}

KdfParams paramsFor(double seconds, std::uint32_t fewestPasses, std::uint32_t mostPasses) {
    const auto& cost = derivationCost();
    const double passes = std::round((seconds - cost.fixedSeconds) / cost.perPassSeconds);
    return {static_cast<std::uint32_t>(std::clamp(passes, static_cast<double>(fewestPasses),
                                                  static_cast<double>(mostPasses))),
            kSealMemlimit};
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
    return paramsFor(kDefaultSeconds, kMinSealOpslimit, kMaxSealOpslimit);
}

KdfParams kdfParamsForKeyTime(std::chrono::milliseconds target) {
    if (target < kMinKeyTime || target > kMaxKeyTime)
        throw std::invalid_argument("key time out of range");
    return paramsFor(std::chrono::duration<double>(target).count(), crypto_pwhash_OPSLIMIT_MIN,
                     kMaxChosenOpslimit);
}

std::chrono::milliseconds estimatedKeyTime(std::uint32_t passes) {
    const auto& cost = derivationCost();
    return std::chrono::round<std::chrono::milliseconds>(
        std::chrono::duration<double>(cost.fixedSeconds + cost.perPassSeconds * passes));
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
