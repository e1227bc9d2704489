#pragma once

#include "crypto/SealKey.h"

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <optional>

namespace vrx::cli {

class CliOptions;
struct CliContext;

// The --key-time MS and --key-memory MIB options of the commands that make a new file key
// (create, seal, passwd): how long deriving the key may take on this machine, like the peer's
// decryption time, and how much memory it fills, like the peer's Argon2 memory.
inline constexpr const char* kKeyTimeOption = "key-time";
inline constexpr const char* kKeyMemoryOption = "key-memory";
inline constexpr const char* kKeyCostUsage =
    "--key-time MS sets how long opening the file takes to derive its key on this machine\n"
    "(100 to 10000 milliseconds; about 500 without it). --key-memory MIB sets the memory the\n"
    "key fills (19 to 1024 MiB; 64 without it; below 46 MiB at least 2 passes). More time\n"
    "and more memory make each guess of the access password dearer for whoever holds a copy\n"
    "of the file.\n";

struct KeyCostChoice {
    bool ok = true; // false: a value was refused (the reason is on stderr)
    std::optional<std::chrono::milliseconds> target;
    std::optional<std::uint64_t> memlimit; // bytes

    bool chosen() const { return target || memlimit; }
};

// Reads --key-time and --key-memory; a value that is not a whole number in range is refused
// with the reason.
KeyCostChoice readKeyCost(const CliOptions& options, std::ostream& err);

// readKeyCost as the check of a command's options before its file is opened.
bool keyCostAccepted(CliContext& ctx, const CliOptions& options);

// The Argon2id settings of a new key: the chosen cost, else the default one. A memory chosen
// without a time gets the default time. When the chosen time is beyond what the most passes
// take here, says so on `err`.
crypto::KdfParams kdfParamsFor(const KeyCostChoice& choice, std::ostream& err);

} // namespace vrx::cli
