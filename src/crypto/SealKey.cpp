#include "crypto/SealKey.h"

#include "crypto/CryptError.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <map>
#include <mutex>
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

// Seconds a derivation with `passes` over `memlimit` bytes takes here: processor time, unless
// the wall time is shorter (other threads of this process count in the former). On a busy
// machine the wall time grows with the other programs' work, and a file sealed then would get
// fewer passes than the machine can afford.
double timedDerivation(std::uint32_t passes, std::uint64_t memlimit) {
    Salt salt{};
    SecretBytes out(kSealKeySize);
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    derive(out.data(), "calibration", KdfParams{passes, memlimit}, salt);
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

DerivationCost measureCost(std::uint64_t memlimit) {
    constexpr std::uint32_t kLong = 4;
    double one = timedDerivation(1, memlimit);
    double four = timedDerivation(kLong, memlimit);
    one = std::min(one, timedDerivation(1, memlimit));
    four = std::min(four, timedDerivation(kLong, memlimit));
    double perPass = (four - one) / (kLong - 1);
    if (perPass <= 0) // probes disturbed beyond use: count the whole as passes
        perPass = four / kLong;
    perPass = std::max(perPass, 1e-6);
    return {std::clamp(one - perPass, 0.0, four), perPass};
}

// Both parts grow in proportion to the memory, so memory beyond 64 MiB is measured at 64 MiB
// and scaled: probing at a gigabyte would take seconds. Less memory is measured as it is, so
// that a cheap choice never fills more memory while calibrating than its key will. Measured
// once per process and probe size, the first time it is asked.
DerivationCost derivationCost(std::uint64_t memlimit) {
    ensureSodium();
    const std::uint64_t probe = std::min(memlimit, kSealMemlimit);
    static std::mutex lock;
    static std::map<std::uint64_t, DerivationCost> measured;
    DerivationCost cost;
    {
        const std::scoped_lock guard(lock);
        auto at = measured.find(probe);
        if (at == measured.end())
            at = measured.emplace(probe, measureCost(probe)).first;
        cost = at->second;
    }
    const double scale = static_cast<double>(memlimit) / static_cast<double>(probe);
    return {cost.fixedSeconds * scale, cost.perPassSeconds * scale};
}

KdfParams paramsFor(double seconds, std::uint64_t memlimit, std::uint32_t fewestPasses,
                    std::uint32_t mostPasses) {
    const auto cost = derivationCost(memlimit);
    const double passes = std::round((seconds - cost.fixedSeconds) / cost.perPassSeconds);
    return {static_cast<std::uint32_t>(std::clamp(passes, static_cast<double>(fewestPasses),
                                                  static_cast<double>(mostPasses))),
            memlimit};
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

std::uint32_t fewestPassesFor(std::uint64_t memlimit) {
    return memlimit < kOnePassMemlimit ? 2 : 1;
}

std::uint32_t mostPassesFor(std::uint64_t memlimit) {
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(kMaxOpslimit, kMaxWork / std::max(memlimit, kMinMemlimit)));
}

KdfParams calibratedKdfParams() {
    return paramsFor(kDefaultSeconds, kSealMemlimit, kMinSealOpslimit, kMaxSealOpslimit);
}

KdfParams kdfParamsForKeyTime(std::chrono::milliseconds target, std::uint64_t memlimit) {
    if (target < kMinKeyTime || target > kMaxKeyTime)
        throw std::invalid_argument("key time out of range");
    if (memlimit < kMinChosenMemlimit || memlimit > kMaxChosenMemlimit || memlimit % (1 << 20))
        throw std::invalid_argument("key memory out of range");
    return paramsFor(std::chrono::duration<double>(target).count(), memlimit,
                     fewestPassesFor(memlimit), mostPassesFor(memlimit));
}

std::chrono::milliseconds estimatedKeyTime(const KdfParams& params) {
    const auto cost = derivationCost(params.memlimit);
    return std::chrono::round<std::chrono::milliseconds>(
        std::chrono::duration<double>(cost.fixedSeconds + cost.perPassSeconds * params.opslimit));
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
