#pragma once

#include "store/ArchiveEntry.h"
#include "store/EntryCache.h"

#include <filesystem>
#include <vector>

namespace vrx::store {

// Writes the entries below the empty directory `dir`, creating missing directories (0700)
// on the way, so nested groups come back whatever the entry order. Each file gets its
// entry's time as modification time, as unzip does. Returns the identity of each file
// written (ids[i] for entries[i]). Throws StoreError on the first failure. Entry names must
// have passed entryNameProblem.
std::vector<EntryCache::FileId> unpackEntries(const std::filesystem::path& dir,
                                              const std::vector<ArchiveEntry>& entries);

} // namespace vrx::store
