/*
 * Holds an exclusive flock on a lock file for as long as the FileLock keeps its descriptor open.
 * acquire creates the file if needed and retries the non-blocking lock every 10 ms until the wait
 * runs out. tryExisting makes one attempt on a file that must already exist. release drops the
 * lock by closing the descriptor.
 */
#include "common/FileLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vrx {

void FileLock::release() {
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_)); // closing the last descriptor releases the lock
    handle_ = -1;
}

std::optional<FileLock> FileLock::acquire(const std::filesystem::path& lockFile,
                                          std::chrono::milliseconds wait, std::string* errorText) {
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errorText)
            *errorText = "Cannot lock " + lockFile.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // With a zero wait the lock is tried once, because the first refusal already finds the
    // deadline passed.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (true) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return FileLock(fd, lockFile);
        const int err = errno;
        if (err != EWOULDBLOCK && err != EINTR) {
            ::close(fd);
            if (errorText)
                *errorText = "Cannot lock " + lockFile.string() + ": " + std::strerror(err);
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            if (errorText)
                *errorText = "another program holds " + lockFile.string();
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A lock file unlinked after locking has a link count of zero, and another process could then
// create and lock a fresh file at the same path.
bool FileLock::stillLinked() const {
    struct stat st {};
    return handle_ >= 0 && ::fstat(static_cast<int>(handle_), &st) == 0 && st.st_nlink > 0;
}

std::optional<FileLock> FileLock::tryExisting(const std::filesystem::path& lockFile) {
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    return FileLock(fd, lockFile);
}

} // namespace vrx
