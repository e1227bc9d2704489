#pragma once

#include "store/NodePath.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vrx::store {

inline constexpr const char* kRootNodeText = "My Passwords: ";

struct TreeNode {
    std::string text;
    NodeKind kind = NodeKind::Group;
    std::vector<TreeNode> children; // sorted (see ScanTree)
};

// What FillTree mirrors: the root node ("My Passwords: ") with a group node per directory and
// an item node per "*.itm" file (any letter case, shown without the extension). Other files
// (user.usr, tmp.tmp, leftovers) and symlinks are not listed. Siblings are ordered without
// regard to ASCII letter case, ties by bytes, then groups before items.
TreeNode ScanTree(const std::filesystem::path& workspaceRoot);

// Whether a file name is an item's: ending in ".itm" in any letter case.
bool hasItemExtension(std::string_view name);

// The sibling order of the tree (texts and kinds only; children are not looked at).
bool SiblingLess(const TreeNode& a, const TreeNode& b);

} // namespace vrx::store
