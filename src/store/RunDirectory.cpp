#include "store/RunDirectory.h"

#include "store/DeleteTree.h"
#include "store/StoreError.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        const int fd = ::open((it->path() / kAliveName).c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT && std::time(nullptr) - st.st_mtime > kUnmarkedAgeSeconds)
                DeleteTree(it->path());
            continue;
        }
        // Deleted while the lock is ours, so a run that is just starting in it waits and
        // then sees its lock file gone.
        if (auto lock = FileLock::tryAdopt(fd))
            DeleteTree(it->path());
    }
}

RunDirectory::RunDirectory(const fs::path& parent, const std::string& prefix) {
    sweepAbandoned(parent, prefix);
    for (int attempt = 0; attempt < 3 && !alive_; ++attempt) {
        std::string pattern = (parent / (prefix + "XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw StoreError("Cannot create a workspace in " + parent.string() + ": " +
                             std::strerror(errno));
        path_ = pattern;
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
