/*
 * Turns the --key-time and --key-memory values into a KeyCostChoice and then into Argon2id
 * settings. readWhole parses one value strictly and checks its range, and readKeyCost gathers both
 * values while recording any refusal. keyCostAccepted wraps that as an option check made before
 * the file opens. kdfParamsFor then gives calibrated defaults when nothing was chosen, or settings
 * derived from the chosen time and memory.
 */
#include "cli/KeyCostOption.h"

#include "cli/CliCommand.h"
#include "cli/CliOptions.h"

#include <charconv>
#include <ostream>
#include <string>

namespace vrx::cli {

namespace {

constexpr std::chrono::milliseconds kDefaultKeyTime{500};

// The whole number of an option within [least, most]; nothing when absent; `refused` set and
// the reason on `err` when the value is not one.
std::optional<long long> readWhole(const CliOptions& options, const char* name, const char* unit,
                                   long long least, long long most, bool& refused,
                                   std::ostream& err) {
    const auto text = options.value(name);
    if (!text)
        return std::nullopt;
    long long value = -1;
    const auto* end = text->data() + text->size();
    // The whole text must parse. Trailing characters, a sign the parser refuses, or an overflowing
    // value all fail through ec or at.
    const auto [at, ec] = std::from_chars(text->data(), end, value);
    if (ec != std::errc() || at != end || value < least || value > most) {
        err << "vaultrix-cli: --" << name << " takes whole " << unit << " from " << least << " to "
            << most << ", not '" << *text << "'\n";
        refused = true;
        return std::nullopt;
    }
    return value;
}

} // namespace

KeyCostChoice readKeyCost(const CliOptions& options, std::ostream& err) {
    // Both options are read even when the first is refused, so every bad value gets its own reason
    // on err.
    bool refused = false;
    KeyCostChoice choice;
    if (const auto ms =
            readWhole(options, kKeyTimeOption, "milliseconds", crypto::kMinKeyTime.count(),
                      crypto::kMaxKeyTime.count(), refused, err))
        choice.target = std::chrono::milliseconds{*ms};
    // Memory is given and range-checked in MiB and stored in bytes. For example, 64 becomes 64 <<
    // 20, which is 67108864.
    if (const auto mib =
            readWhole(options, kKeyMemoryOption, "MiB",
                      static_cast<long long>(crypto::kMinChosenMemlimit >> 20),
                      static_cast<long long>(crypto::kMaxChosenMemlimit >> 20), refused, err))
        choice.memlimit = static_cast<std::uint64_t>(*mib) << 20;
    // One refusal discards any value that was accepted, so the caller sees only ok false.
    if (refused)
        return {false, std::nullopt, std::nullopt};
    return choice;
}

bool keyCostAccepted(CliContext& ctx, const CliOptions& options) {
    return readKeyCost(options, ctx.err).ok;
}

crypto::KdfParams kdfParamsFor(const KeyCostChoice& choice, std::ostream& err) {
    if (!choice.chosen())
        return crypto::calibratedKdfParams();
    // A memory chosen alone gets the 500 ms default time. A time chosen alone gets kSealMemlimit.
    const auto target = choice.target.value_or(kDefaultKeyTime);
    const auto memlimit = choice.memlimit.value_or(crypto::kSealMemlimit);
    const auto params = crypto::kdfParamsForKeyTime(target, memlimit);
    // When the derived passes reach the most allowed for this memory, the chosen time may not be
    // reached. The time is then estimated and a shortfall is reported, but the settings are still
    // returned.
    if (params.opslimit == crypto::mostPassesFor(memlimit)) {
        const auto reached = crypto::estimatedKeyTime(params);
        if (reached < target)
            err << "vaultrix-cli: the key takes at most " << params.opslimit << " passes over "
                << (memlimit >> 20) << " MiB, about " << reached.count()
                << " ms on this machine, less than the " << target.count() << " ms asked for\n";
    }
    return params;
}

} // namespace vrx::cli
