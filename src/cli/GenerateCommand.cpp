#include "cli/CliCommand.h"
#include "generator/PasswordGenerator.h"
#include "generator/SecureRandom.h"

#include <charconv>
#include <ostream>

namespace vrx::cli {

namespace {

const char* const kUsage =
    "Usage: vaultrix-cli generate [-L LENGTH] [--mixed-case] [--numbers] [--only-numbers]\n"
    "                             [-n COUNT]\n"
    "Prints COUNT random passwords (default 1, at most 20) of LENGTH characters (default 4,\n"
    "at most 127), one per line. Lower-case letters by default; --mixed-case adds upper case,\n"
    "--numbers adds digits, --only-numbers gives digits only.\n";

bool parsePositive(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value);
    return r.ec == std::errc() && r.ptr == end && value > 0;
}

int run(CliContext& ctx) {
    int length = 4;
    int count = 1;
    GeneratorOptions options;
    const auto& a = ctx.args;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--mixed-case") {
            options.mixedCase = true;
        } else if (a[i] == "--numbers") {
            options.includeNumbers = true;
        } else if (a[i] == "--only-numbers") {
            options.onlyNumbers = true;
        } else if ((a[i] == "-L" || a[i] == "-n") && i + 1 < a.size()) {
            int& target = a[i] == "-L" ? length : count;
            if (!parsePositive(a[i + 1], target)) {
                ctx.err << "vaultrix-cli generate: " << a[i] << " needs a positive number, not '"
                        << a[i + 1] << "'\n"
                        << kUsage;
                return 2;
            }
            ++i;
        } else {
            ctx.err << "vaultrix-cli generate: unexpected argument '" << a[i] << "'\n" << kUsage;
            return 2;
        }
    }
    SecureRandom random;
    PasswordGenerator generator(random);
    // Every password on its own line, also a single one.
    auto text = generator.GeneratePasswords(length, count, options, "\n");
    if (text.empty() || text.back() != '\n')
        text += '\n';
    ctx.out << text;
    return 0;
}

const CliRegistrar registrar{{"generate", "print random passwords", kUsage, run}};

} // namespace

} // namespace vrx::cli
