/*
 * Implements the keys command, which dispatches to subcommands that register themselves during
 * static initialization. runKeys prints the sorted subcommand list: to stderr with exit 2 when no
 * argument is given, and to stdout with exit 0 for --help, -h or help. "help NAME" prints that
 * subcommand's usage. Any other first argument runs the matching subcommand with the remaining
 * arguments.
 */
#include "cli/KeysSubcommands.h"

#include <algorithm>
#include <ostream>

namespace vrx::cli {

namespace {

// A function-local static is built on first use, so registrars in other files can push into it
// during static initialization regardless of the order in which the files initialize.
std::vector<CliCommand>& registry() {
    static std::vector<CliCommand> list;
    return list;
}

void printSubcommands(std::ostream& out) {
    // Sorts a copy, so the registry keeps its registration order.
    auto list = keysSubcommands();
    std::sort(list.begin(), list.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    out << "Usage: vaultrix-cli keys SUBCOMMAND [ARGS...]\n\nSubcommands:\n";
    for (const auto& c : list)
        out << "  " << c.name << std::string(c.name.size() < 8 ? 8 - c.name.size() : 1, ' ')
            << c.summary << "\n";
    out << "\nRun 'vaultrix-cli keys help SUBCOMMAND' for a subcommand's usage.\n";
}

int runKeys(CliContext& ctx) {
    if (ctx.args.empty()) {
        printSubcommands(ctx.err);
        return 2;
    }
    const std::string& name = ctx.args.front();
    if (name == "--help" || name == "-h" || name == "help") {
        if (name == "help" && ctx.args.size() > 1) {
            for (const auto& c : keysSubcommands())
                if (c.name == ctx.args[1]) {
                    ctx.out << c.usage;
                    return 0;
                }
            ctx.err << "vaultrix-cli keys: unknown subcommand '" << ctx.args[1] << "'\n";
            return 2;
        }
        printSubcommands(ctx.out);
        return 0;
    }
    for (const auto& c : keysSubcommands()) {
        if (c.name == name) {
            // Drops the subcommand name. "keys parse --scan X" reaches the subcommand as "--scan
            // X".
            CliContext sub{std::vector<std::string>(ctx.args.begin() + 1, ctx.args.end()), ctx.in,
                           ctx.out, ctx.err};
            return c.run(sub);
        }
    }
    ctx.err << "vaultrix-cli keys: unknown subcommand '" << name << "'\n";
    printSubcommands(ctx.err);
    return 2;
}

const CliRegistrar kKeys{{"keys", "key texts: parse them, type them",
                          "Usage: vaultrix-cli keys SUBCOMMAND [ARGS...]\n"
                          "Run 'vaultrix-cli keys help' for the subcommands.\n",
                          runKeys}};

} // namespace

void registerKeysSubcommand(CliCommand subcommand) {
    registry().push_back(std::move(subcommand));
}
const std::vector<CliCommand>& keysSubcommands() {
    return registry();
}

} // namespace vrx::cli
