#pragma once

#include "store/NodePath.h"
#include "store/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace vrx::store {

inline constexpr const char* kDeleteAllQuestion =
    "Are you sure to delete all the groups and items?";

// The OK/Cancel question asked before deleting the node shown as `nodeText`.
std::string DeleteQuestion(std::string_view nodeText, NodeKind kind);

// Deletes the group directory (with everything in it) or the item file at `nodePath`. The
// Workspace root itself and anything outside it are never deleted: that is Failed without a
// message.
Result DeleteNode(const std::filesystem::path& workspaceRoot,
                  const std::filesystem::path& nodePath);

// Deletes every group and item; the account record user.usr stays where it is.
Result DeleteAll(const std::filesystem::path& workspaceRoot);

} // namespace vrx::store
