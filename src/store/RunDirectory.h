#pragma once

#include "common/FileLock.h"

#include <filesystem>
#include <optional>
#include <string>

namespace vrx::store {

// A fresh private directory of one run of a program ({parent}/{prefix}XXXXXX), removed with
// everything in it when the object goes. While the run lives it holds a lock on a file inside
// the directory; a run that was killed leaves the directory without a holder, and the next
// run sweeps it, so item records never stay behind for good.
class RunDirectory {
public:
    // Sweeps abandoned directories of `prefix` first. `parent` must have passed
    // checkWorkspaceParent. Throws StoreError when the directory cannot be made.
    RunDirectory(const std::filesystem::path& parent, const std::string& prefix);
    ~RunDirectory();
    RunDirectory(const RunDirectory&) = delete;
    RunDirectory& operator=(const RunDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Removes the directories {parent}/{prefix}* that no live run holds.
    static void sweepAbandoned(const std::filesystem::path& parent, const std::string& prefix);

private:
    std::filesystem::path path_;
    std::optional<FileLock> alive_;
};

} // namespace vrx::store
