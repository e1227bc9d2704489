#pragma once

#include <cstdint>
#include <filesystem>

namespace vrx::store {

// What the regular files below the Workspace `root` hold together: the unpacked size of the
// password file a save would write. Symlinks are not followed (a save skips them too).
std::uint64_t workspaceContentBytes(const std::filesystem::path& root);

// Room left below the most a password file may hold unpacked (the limit its reader keeps),
// with the Workspace at `root` as it is.
std::uint64_t workspaceRoom(const std::filesystem::path& root);

} // namespace vrx::store
