#pragma once

#include "cli/CliCommand.h"

#include <vector>

namespace vrx::cli {

// `vaultrix-cli keys SUBCOMMAND ...`: the top-level "keys" command (KeysCommand.cpp)
// dispatches on its first argument to the subcommands registered here, so each subcommand
// ("parse", "type", ...) lives in its own file and registers itself:
//
//   static const vrx::cli::KeysSubcommandRegistrar reg{{"type", "summary", "usage", run}};
//
// The subcommand's CliContext holds the arguments after the subcommand name.
void registerKeysSubcommand(CliCommand subcommand);
const std::vector<CliCommand>& keysSubcommands();

struct KeysSubcommandRegistrar {
    explicit KeysSubcommandRegistrar(CliCommand subcommand) {
        registerKeysSubcommand(std::move(subcommand));
    }
};

} // namespace vrx::cli
