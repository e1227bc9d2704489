#pragma once

#include "store/ArchiveEntry.h"

#include <string>
#include <string_view>
#include <vector>

namespace vrx::store {

// Why an archive entry name may not be unpacked into the Workspace: absolute, a drive
// letter, a backslash, an empty, "." or ".." part. Empty when the name is safe. A trailing
// "/" (a directory entry) is allowed.
std::string entryNameProblem(std::string_view name);

// The most all entries of a password file may take unpacked. Records are small (a 10,000-item
// file holds a few megabytes); the limit keeps a crafted file from costing gigabytes.
inline constexpr std::uint64_t kMaxUnpackedTotal = 64u << 20;

// Reads every entry of the ZIP archive in `bytes` (which may carry a prefix such as the
// password file's header) into memory, inflating and checking each one. Throws StoreError
// with a short reason when the archive is damaged, an entry is encrypted or uses another
// method, fails its CRC, has an unsafe name, or the entries declare more than
// kMaxUnpackedTotal in all.
std::vector<ArchiveEntry> readArchive(std::string_view bytes);

// The same, leaving the entries compressed (`data` empty, `size` the declared size), so that
// only what is needed is inflated, and only once it is needed.
std::vector<ArchiveEntry> readArchiveCompressed(std::string_view bytes);

// Inflates one entry read by readArchiveCompressed into `data` and checks its CRC; an entry
// never inflates beyond its declared size. Throws StoreError.
void inflateEntry(ArchiveEntry& entry);

} // namespace vrx::store
