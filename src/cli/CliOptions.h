#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vrx::cli {

// A command's arguments split into positionals and options: "--name [value]", or "-X [value]"
// for a one-letter name listed in the sets (any other "-X", such as "-" or "-5", stays a
// positional). `valued` names the options that take the next argument as their value; every
// other listed name is a flag. "--" ends the options. Unknown options and missing values are
// usage errors. The one parser of every command.
class CliOptions {
public:
    CliOptions(const std::vector<std::string>& args, const std::set<std::string>& flags,
               const std::set<std::string>& valued);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    const std::vector<std::string>& positionals() const { return positionals_; }
    bool flag(const std::string& name) const { return flags_.count(name) != 0; }
    std::optional<std::string> value(const std::string& name) const;

private:
    std::vector<std::string> positionals_;
    std::set<std::string> flags_;
    std::map<std::string, std::string> values_;
    std::string error_;
};

} // namespace vrx::cli
