// vaultrix-cli commands that convert a password file between its two forms: seal (encrypt
// with a key derived from the access password) and unseal (back to the older form). The
// file is replaced atomically, so the old form stays until the new one is safely written.
#include "cli/CliSession.h"
#include "cli/KeyCostOption.h"
#include "crypto/SealKey.h"
#include "store/PasswordFile.h"

#include <istream>
#include <ostream>

namespace vrx::cli {

namespace {

// The seal usage text ends with the shared key-cost text, kKeyCostUsage, which describes
// --key-time and --key-memory.
const std::string kSealUsage =
    std::string(
        "Usage: vaultrix-cli seal FILE [--key-time MS] [--key-memory MIB] [--password-stdin]\n"
        "Encrypts the password file with a key derived from its access password, so\n"
        "that a copy of the file reveals nothing without the password. Older versions\n"
        "cannot open it then.\n") +
    kKeyCostUsage;

const char* kUnsealUsage =
    "Usage: vaultrix-cli unseal FILE [--yes] [--password-stdin]\n"
    "Writes an encrypted password file back in the older form, which anyone holding a copy\n"
    "can read. Asks for confirmation (a line \"yes\" on standard input) unless --yes.\n";

int runSeal(CliContext& ctx) {
    // The 1 is the FILE positional, and the two key-cost names are the options that take values.
    // Change access is requested because the file is rewritten, and keyCostAccepted is passed
    // along with them.
    return runOnOpenFile(ctx,
                         {kSealUsage,
                          1,
                          {},
                          {kKeyTimeOption, kKeyMemoryOption},
                          FileAccess::Change,
                          keyCostAccepted},
                         [](CliContext& ctx, CliSession& s, const CliOptions& o, PasswordInput&) {
                             // The key cost from --key-time and --key-memory is turned into KDF
                             // parameters by kdfParamsFor when the fresh seal key is made.
                             const auto keyCost = readKeyCost(o, ctx.err);
                             // Sealing a file that is already sealed is refused with status 1, and
                             // nothing is saved.
                             if (s.file().isSealed()) {
                                 ctx.err << "vaultrix-cli: " << s.file().currentPath().string()
                                         << " is encrypted already\n";
                                 return 1;
                             }
                             // The key is derived from the access password this session opened the
                             // file with. Nothing reaches the disk until s.save().
                             s.file().sealWith(crypto::SealKey::fresh(
                                 s.accessPassword(), kdfParamsFor(keyCost, ctx.err)));
                             return s.save() ? 0 : 1;
                         });
}

int runUnseal(CliContext& ctx) {
    return runOnOpenFile(
        ctx, {kUnsealUsage, 1, {"yes"}, {}},
        [](CliContext& ctx, CliSession& s, const CliOptions& o, PasswordInput&) {
            const auto path = s.file().currentPath().string();
            // Unsealing a file that is not sealed is an error with status 1, not a rewrite.
            if (!s.file().isSealed()) {
                ctx.err << "vaultrix-cli: " << path << " is not encrypted\n";
                return 1;
            }
            // Without --yes, the answer is the next line of standard input. End of input, or any
            // line other than exactly "yes" (for example "Yes" or "y"), keeps the file sealed and
            // returns 1. Because readInputLine drops a CR LF ending, "yes" typed on Windows still
            // counts.
            if (!o.flag("yes")) {
                ctx.err << "Write " << path
                        << " unencrypted? Anyone who gets a copy of it can then read every "
                           "item. Type yes to go on: ";
                std::string answer;
                if (!readInputLine(ctx.in, answer) || answer != "yes") {
                    ctx.err << "vaultrix-cli: " << path << " stays encrypted\n";
                    return 1;
                }
            }
            // The unseal happens only after confirmation, and the change is written by save(),
            // whose result becomes the exit status.
            s.file().unseal();
            return s.save() ? 0 : 1;
        });
}

const CliRegistrar kSeal{
    {"seal", "encrypt a password file with its access password", kSealUsage, runSeal}};
const CliRegistrar kUnseal{
    {"unseal", "write an encrypted password file in the older form", kUnsealUsage, runUnseal}};

} // namespace

} // namespace vrx::cli
