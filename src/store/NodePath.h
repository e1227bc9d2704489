#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace vrx::store {

// Kind tag of a tree node, as the tree view stores it.
enum class NodeKind { Group = 1, Item = 2 };

inline constexpr const char* kItemExtension = ".itm";

// The file system path of a tree node: `components` are the texts from below the root down
// to the node itself (empty for the root); an item's path gets ".itm".
std::filesystem::path NodePath(const std::filesystem::path& workspaceRoot,
                               std::span<const std::string> components, NodeKind kind);

} // namespace vrx::store
