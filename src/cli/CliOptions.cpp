/*
 * Splits a command's arguments in one pass. Each argument becomes a positional, a flag, or a
 * valued option that takes the next argument. Parsing stops at the first error, which is kept in
 * error_.
 */
#include "cli/CliOptions.h"

namespace vrx::cli {

CliOptions::CliOptions(const std::vector<std::string>& args, const std::set<std::string>& flags,
                       const std::set<std::string>& valued) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto& a = args[i];
        // A lone "--" has only two characters, so it is not a long option; it is handled below as
        // the end of the options.
        const bool longOption = a.size() >= 3 && a.compare(0, 2, "--") == 0;
        // Example: "-5" stays a positional unless "5" is a listed name.
        const bool shortOption = a.size() == 2 && a[0] == '-' && a[1] != '-' &&
                                 (flags.count(a.substr(1)) || valued.count(a.substr(1)));
        if (optionsEnded || !(longOption || shortOption)) {
            // Only the first "--" ends the options; any later one is kept as a positional.
            if (a == "--" && !optionsEnded)
                optionsEnded = true;
            else
                positionals_.push_back(a);
            continue;
        }
        const auto name = a.substr(longOption ? 2 : 1);
        if (flags.count(name)) {
            flags_.insert(name);
        } else if (valued.count(name)) {
            // A valued option given as the last argument, such as a trailing "--user", is an
            // error.
            if (i + 1 >= args.size()) {
                error_ = "option " + a + " needs a value";
                return;
            }
            // A valued option given twice keeps its last value.
            values_[name] = args[++i];
        } else {
            error_ = "unknown option " + a;
            return;
        }
    }
}

std::optional<std::string> CliOptions::value(const std::string& name) const {
    const auto it = values_.find(name);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

} // namespace vrx::cli
