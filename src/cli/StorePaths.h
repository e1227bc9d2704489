#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vrx::cli {

// "Group/Sub/Title" split at "/"; empty parts (doubled or outer slashes) are dropped.
std::vector<std::string> splitStorePath(std::string_view path);

// The Workspace directory of the group `components` (root for none), matching each name
// without regard to case as the store does; nullopt when a group is missing.
std::optional<std::filesystem::path> findGroupDir(const std::filesystem::path& root,
                                                  const std::vector<std::string>& components);

// The item file of "Group/.../Title"; nullopt when there is none.
std::optional<std::filesystem::path> findItemFile(const std::filesystem::path& root,
                                                  const std::vector<std::string>& components);

} // namespace vrx::cli
