#pragma once

#include "common/FileSystem.h"
#include "store/ArchiveEntry.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace vrx::store {

// The compressed form of every Workspace file as last packed or unpacked, so that a save
// deflates only what changed. A file is taken as unchanged when its identity (device, inode,
// size, modification and change times) is what it was when its bytes were last checked and
// that modification time lay clearly before the check; a write after the check cannot then
// leave the identity as it was, even with the file system's coarse clock. Any other file is
// read and compared byte for byte with the cached copy.
class EntryCache {
public:
    void clear() { entries_.clear(); }

    using FileId = vrx::FileId;

    // Takes the entries just unpacked, with the identities of the files written for them
    // (ids[i] belongs to entries[i]; directory entries are skipped).
    void adopt(std::vector<ArchiveEntry> entries, const std::vector<FileId>& ids);

    // The Workspace's files in a depth-first walk (names in byte order within a directory,
    // symlinks skipped), each with its compressed data. Throws StoreError naming the file
    // that cannot be read (entries already looked at are then dropped from the cache and are
    // deflated again next time). The result is valid until the next call.
    std::vector<const ArchiveEntry*> collect(const std::filesystem::path& root);

    // The real-time clock in nanoseconds, the time base of checkedAtNs below.
    static std::int64_t clockNs();
    // Whether a file whose identity was `id` when its bytes were checked at `checkedAtNs` can
    // be taken as unchanged while its identity stays `id`: its last write lay clearly before
    // the check, so a later write would have moved the modification time. `marginNs` must
    // exceed the file system's clock step (the Workspace's file systems keep nanoseconds; a
    // file the user keeps may lie on one that counts in seconds).
    static bool identityTrusted(const FileId& id, std::int64_t checkedAtNs,
                                std::int64_t marginNs = 100'000'000);

private:
    struct Cached {
        ArchiveEntry entry;
        FileId id;
        std::int64_t checkedAtNs = 0;
    };
    void walk(const DirHandle& handle, const std::filesystem::path& dir, const std::string& prefix,
              std::unordered_map<std::string, Cached>& next, std::vector<std::string>& order,
              std::vector<ArchiveEntry*>& toCompress, std::int64_t now);

    std::unordered_map<std::string, Cached> entries_;
};

} // namespace vrx::store
