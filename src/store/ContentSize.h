#pragma once

#include <cstdint>
#include <filesystem>

namespace vrx::store {

// The most entries a password file holds: its archive has no zip64 records, so the end
// record counts them in 16 bits (as older readers of the format expect).
inline constexpr std::uint64_t kMaxArchiveEntries = 65535;

// What the regular files below a Workspace hold: their bytes (the unpacked size of the
// password file a save would write) and their number (its entries). Symlinks are not followed
// (a save skips them too).
struct ContentSize {
    std::uint64_t bytes = 0;
    std::uint64_t entries = 0;
};
ContentSize workspaceContentSize(const std::filesystem::path& root);

// What may still be added to the Workspace at `root`, as it is, below the most a password
// file may hold: kMaxUnpackedTotal bytes (the limit its reader keeps) and kMaxArchiveEntries.
ContentSize workspaceRoom(const std::filesystem::path& root);

} // namespace vrx::store
