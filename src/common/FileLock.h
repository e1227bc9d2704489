#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace vrx {

// An exclusive advisory lock (flock) on a lock file, held while the object lives. The lock
// file is created when missing (0600) and never removed: removing it would let a waiting
// process lock the old inode while a newcomer locks a new one. flock locks belong to the open
// file, so two objects exclude each other even within one process, and a killed holder's lock
// goes away with its process.
class FileLock {
public:
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    // Takes the lock on `lockFile`, waiting up to `wait` for another holder to let go.
    // nullopt when it could not be had; errorText then says why (busy, or the file system's
    // error).
    static std::optional<FileLock> acquire(const std::filesystem::path& lockFile,
                                           std::chrono::milliseconds wait,
                                           std::string* errorText = nullptr);

    // Takes the lock on the already open descriptor `fd` without waiting and owns `fd` from
    // then on (closed also when the lock is busy).
    static std::optional<FileLock> tryAdopt(int fd);

    const std::filesystem::path& path() const { return path_; }

    // False once the locked file has been deleted (someone who held the lock before removed
    // it): the lock then guards nothing.
    bool stillLinked() const;

private:
    FileLock(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    int fd_ = -1;
    std::filesystem::path path_;
};

} // namespace vrx
