/*
 * Implements the generate command. It reads the case and digit flags and the -L and -n values,
 * turns them into GeneratorOptions, and asks a PasswordGenerator backed by SecureRandom for COUNT
 * passwords joined by newlines. It prints them and returns 0. A usage error prints its reason and
 * kUsage and returns 2. The command registers itself through a static CliRegistrar.
 */
#include "cli/CliCommand.h"
#include "cli/CliOptions.h"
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

// Accepts only a whole string of decimal digits with a value above zero. "12" gives 12 and true,
// "12a" stops at 'a' and fails, and "0" or "-3" parse but fail the positivity test.
bool parsePositive(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value);
    return r.ec == std::errc() && r.ptr == end && value > 0;
}

int run(CliContext& ctx) {
    int length = 4;
    int count = 1;
    GeneratorOptions options;
    const CliOptions o(ctx.args, {"mixed-case", "numbers", "only-numbers"}, {"L", "n"});
    // When parsing succeeded, this branch is taken only because a positional is present, so the
    // message names the first one.
    if (!o.ok() || !o.positionals().empty()) {
        ctx.err << "vaultrix-cli generate: "
                << (o.ok() ? "unexpected argument '" + o.positionals().front() + "'" : o.error())
                << "\n"
                << kUsage;
        return 2;
    }
    options.mixedCase = o.flag("mixed-case");
    options.includeNumbers = o.flag("numbers");
    options.onlyNumbers = o.flag("only-numbers");
    // Handles both valued options the same way. An absent option keeps its default, 4 for length
    // and 1 for count.
    for (const auto& [name, target] : {std::pair<const char*, int*>{"L", &length}, {"n", &count}}) {
        const auto text = o.value(name);
        if (text && !parsePositive(*text, *target)) {
            ctx.err << "vaultrix-cli generate: -" << name << " needs a positive number, not '"
                    << *text << "'\n"
                    << kUsage;
            return 2;
        }
    }
    SecureRandom random;
    PasswordGenerator generator(random);
    // Every password on its own line, also a single one.
    auto text = generator.GeneratePasswords(length, count, options, "\n");
    // Makes the output end in exactly one newline whether or not the generated text already ends
    // with one. An empty result still prints a blank line.
    if (text.empty() || text.back() != '\n')
        text += '\n';
    ctx.out << text;
    return 0;
}

const CliRegistrar registrar{{"generate", "print random passwords", kUsage, run}};

} // namespace

} // namespace vrx::cli
