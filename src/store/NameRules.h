#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vrx::store {

// Item titles and group names must be storable on every platform the file may travel to:
// no \ / : * ? " < > |, no control character, not empty, not "." or "..", no trailing dot or
// blank. Returns an empty string when `name` is fine, else a short reason (for logs and the
// command-line tool; the dialogs show their own texts).
std::string nameProblem(std::string_view name);
inline bool isValidName(std::string_view name) {
    return nameProblem(name).empty();
}

// ASCII case-insensitive equality, the way names are compared for uniqueness.
bool namesEqualIgnoringCase(std::string_view a, std::string_view b);

// The existing entry of `dir` (file or directory) whose name equals `fileName` without regard
// to letter case, if any. Use the file name: title + ".itm" for an item, the name for a group.
std::optional<std::string> findNameIgnoringCase(const std::filesystem::path& dir,
                                                std::string_view fileName);

} // namespace vrx::store
