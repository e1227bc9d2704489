#pragma once

#include <filesystem>

namespace vrx::store {

// Makes sure the directory that holds Workspaces is this user's own: created when missing;
// refused (StoreError, with the reason) when it is a symbolic link, not a directory or owned
// by someone else, because another local user could otherwise swap a Workspace inside it;
// made private (0700) when others may enter it.
void checkWorkspaceParent(const std::filesystem::path& parent);

} // namespace vrx::store
