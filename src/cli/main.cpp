/*
 * Entry point of the command-line tool: commands register themselves into one shared list, and
 * main dispatches on the first argument. The options --help/-h and --version and the word help are
 * handled before the list is searched. A matching command runs with the remaining arguments and
 * the standard streams, and an exception it throws becomes its message and exit code 1. No
 * arguments, or an unknown command, prints help to standard error with exit code 2.
 */
#include "BuildInfo.h"
#include "cli/CliCommand.h"
#include "common/ProcessHygiene.h"
#include "common/ProgramArguments.h"

#include <algorithm>
#include <iostream>

namespace vrx::cli {

namespace {
std::vector<CliCommand>& registry() {
    // Built on first use, so a registerCommand call made before main, from any file, still finds
    // the list ready.
    static std::vector<CliCommand> list;
    return list;
}
} // namespace

void registerCommand(CliCommand command) {
    registry().push_back(std::move(command));
}
const std::vector<CliCommand>& commands() {
    return registry();
}

} // namespace vrx::cli

namespace {

void printHelp(std::ostream& out) {
    out << "Usage: vaultrix-cli COMMAND [ARGS...]\n\n"
        << "Command-line companion of " << vrx::kProductName << ".\n\n"
        << "Options:\n"
        << "  --help       show this help\n"
        << "  --version    show the version\n\n"
        << "Commands:\n";
    // A copy, so sorting for display leaves the shared list in registration order.
    auto list = vrx::cli::commands();
    std::sort(list.begin(), list.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    // Names shorter than 10 characters are padded to 10 so summaries line up: "type" (4) gets 6
    // spaces. A name of 10 or more gets one space.
    for (const auto& c : list)
        out << "  " << c.name << std::string(c.name.size() < 10 ? 10 - c.name.size() : 1, ' ')
            << c.summary << "\n";
    out << "\nRun 'vaultrix-cli help COMMAND' for a command's usage.\n";
}

} // namespace

int main(int argc, char** argv) {
    vrx::forbidCoreDumps();
    vrx::useBinaryStandardStreams();
    const std::vector<std::string> args = vrx::programArguments(argc, argv);
    if (args.empty()) {
        printHelp(std::cerr);
        return 2;
    }
    const std::string& first = args.front();
    if (first == "--help" || first == "-h") {
        printHelp(std::cout);
        return 0;
    }
    if (first == "--version") {
        std::cout << vrx::kProductName << "-cli " << vrx::kProductVersion << " (build "
                  << vrx::kBuildId << ")\n";
        return 0;
    }
    const auto& list = vrx::cli::commands();
    if (first == "help") {
        if (args.size() < 2) {
            printHelp(std::cout);
            return 0;
        }
        for (const auto& c : list)
            if (c.name == args[1]) {
                // Printed as stored, with no newline added.
                std::cout << c.usage;
                return 0;
            }
        std::cerr << "vaultrix-cli: unknown command '" << args[1] << "'\n";
        return 2;
    }
    for (const auto& c : list) {
        if (c.name == first) {
            // The command sees only the arguments after its own name.
            vrx::cli::CliContext ctx{std::vector<std::string>(args.begin() + 1, args.end()),
                                     std::cin, std::cout, std::cerr};
            try {
                // The command's return value becomes the exit code.
                return c.run(ctx);
            } catch (const std::exception& e) {
                std::cerr << e.what() << "\n";
                return 1;
            }
        }
    }
    std::cerr << "vaultrix-cli: unknown command '" << first << "'\n";
    printHelp(std::cerr);
    return 2;
}
