/*
 * Parses the single --key-time option and maps it to Argon2id settings at kSealMemlimit memory. An
 * absent option means calibrated defaults, and a refused value gives ok false with the reason on
 * err.
 */
#include "cli/KeyTimeOption.h"

#include "cli/CliOptions.h"

#include <charconv>
#include <ostream>

namespace vrx::cli {

KeyTimeChoice readKeyTime(const CliOptions& options, std::ostream& err) {
    const auto text = options.value(kKeyTimeOption);
    if (!text)
        return {};
    long long ms = -1;
    const auto* end = text->data() + text->size();
    const auto [at, ec] = std::from_chars(text->data(), end, ms);
    // Built before the check, but the ec and end tests come first in the condition, so a failed
    // parse is refused whatever ms holds.
    const std::chrono::milliseconds target{ms};
    if (ec != std::errc() || at != end || target < crypto::kMinKeyTime ||
        target > crypto::kMaxKeyTime) {
        err << "vaultrix-cli: --key-time takes whole milliseconds from "
            << crypto::kMinKeyTime.count() << " to " << crypto::kMaxKeyTime.count() << ", not '"
            << *text << "'\n";
        return {false, std::nullopt};
    }
    return {true, target};
}

crypto::KdfParams kdfParamsFor(const KeyTimeChoice& choice, std::ostream& err) {
    if (!choice.target)
        return crypto::calibratedKdfParams();
    const auto params = crypto::kdfParamsForKeyTime(*choice.target);
    // Only at the cap of passes can the target be out of reach. The estimated time is then
    // compared with the target, and a shortfall is reported without changing the settings.
    if (params.opslimit == crypto::kMaxChosenOpslimit) {
        const auto reached = crypto::estimatedKeyTime(params.opslimit);
        if (reached < *choice.target)
            err << "vaultrix-cli: the key takes at most " << params.opslimit << " passes over "
                << (crypto::kSealMemlimit >> 20) << " MiB, about " << reached.count()
                << " ms on this machine, less than the " << choice.target->count()
                << " ms asked for\n";
    }
    return params;
}

} // namespace vrx::cli
