#include "store/RunDirectory.h"

#include "store/DeleteTree.h"
#include "store/StoreError.h"

#include "common/FileSystem.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

namespace vrx::store {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAliveName = ".alive";
// A directory without its lock file is either a run between making the directory and the
// file, or one killed right there; only the second grows this old.
constexpr std::time_t kUnmarkedAgeSeconds = 60;

} // namespace

void RunDirectory::sweepAbandoned(const fs::path& parent, const std::string& prefix) {
    std::error_code ec;
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        const auto name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::int64_t changed = 0;
        if (!isOwnDirectory(it->path()) || !lastWriteSeconds(it->path(), changed))
            continue;
        // Deleted while the lock is ours, so a run that is just starting in it waits and
        // then sees its lock file gone.
        if (auto lock = FileLock::tryExisting(it->path() / kAliveName))
            DeleteTree(it->path());
        else if (errno == ENOENT && std::time(nullptr) - changed > kUnmarkedAgeSeconds)
            DeleteTree(it->path());
    }
}

RunDirectory::RunDirectory(const fs::path& parent, const std::string& prefix) {
    sweepAbandoned(parent, prefix);
    for (int attempt = 0; attempt < 3 && !alive_; ++attempt) {
        if (!makeUniqueDirectory(parent, prefix, path_))
            throw StoreError("Cannot create a workspace in " + parent.string() + ": " +
                             std::strerror(errno));
        std::string why;
        alive_ = FileLock::acquire(path_ / kAliveName, std::chrono::seconds(5), &why);
        if (!alive_)
            throw StoreError(why);
        if (!alive_->stillLinked()) // another run swept it in between; take a new one
            alive_.reset();
    }
    if (!alive_)
        throw StoreError("Cannot create a workspace in " + parent.string());
}

RunDirectory::~RunDirectory() {
    DeleteTree(path_);
    alive_.reset();
}

} // namespace vrx::store
