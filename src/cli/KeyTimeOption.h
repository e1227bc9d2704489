#pragma once

#include "crypto/SealKey.h"

#include <chrono>
#include <iosfwd>
#include <optional>

namespace vrx::cli {

class CliOptions;

// The --key-time MS option of the commands that make a new file key (create, seal, passwd):
// how long deriving the key may take on this machine, like the peer's decryption time.
inline constexpr const char* kKeyTimeOption = "key-time";
inline constexpr const char* kKeyTimeUsage =
    "--key-time MS sets how long opening the file takes to derive its key on this machine\n"
    "(100 to 10000 milliseconds; about 500 without it). A longer time makes each guess of\n"
    "the access password dearer for whoever holds a copy of the file.\n";

struct KeyTimeChoice {
    bool ok = true; // false: the value was refused (the reason is on stderr)
    std::optional<std::chrono::milliseconds> target;
};

// Reads --key-time; a value that is not a whole number in range is refused with the reason.
KeyTimeChoice readKeyTime(const CliOptions& options, std::ostream& err);

// The Argon2id settings of a new key: the chosen cost, else the default one. When the chosen
// time is beyond what the most passes take here, says so on `err`.
crypto::KdfParams kdfParamsFor(const KeyTimeChoice& choice, std::ostream& err);

} // namespace vrx::cli
