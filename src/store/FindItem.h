#pragma once

#include "store/NodePath.h"
#include "store/TreeScan.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vrx::store {

inline constexpr const char* kFindEmptyMessage = "Input a password item title!";
inline constexpr const char* kFindNotFoundMessage = "Password item not found!";

struct FindResult {
    // The first node whose text equals the title without regard to case, walking the tree
    // depth-first from the root: the texts below the root down to it (empty for the root).
    std::optional<std::vector<std::string>> node;
    NodeKind kind = NodeKind::Group;
    std::filesystem::path path; // NodePath of the match
    std::string message;        // what to show: empty only when an item matched
};

// The Search button: groups and the root can match too; they are selected, but the message
// still says that no item was found.
FindResult FindItem(const std::filesystem::path& workspaceRoot, std::string_view title);
// The same over a tree already scanned (`path` stays empty).
FindResult FindItem(const TreeNode& tree, std::string_view title);

} // namespace vrx::store
