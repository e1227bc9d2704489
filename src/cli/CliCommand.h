#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace vrx::cli {

// What a command sees: its own arguments (after the command name) and the streams.
struct CliContext {
    std::vector<std::string> args;
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

struct CliCommand {
    std::string name;    // first word on the command line, e.g. "record" or "ls"
    std::string summary; // one line for --help
    std::string usage;   // full usage text, printed by "help NAME" and on usage errors
    std::function<int(CliContext&)> run; // returns the process exit status
};

// Commands register themselves from their own file with a static CliRegistrar, so each
// subsystem adds its commands without touching a central list.
void registerCommand(CliCommand command);
const std::vector<CliCommand>& commands();

struct CliRegistrar {
    explicit CliRegistrar(CliCommand command) { registerCommand(std::move(command)); }
};

} // namespace vrx::cli
