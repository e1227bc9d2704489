#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vrx {

// An exclusive lock on a lock file (flock; LockFileEx on Windows), held while the object
// lives. The lock file is created when missing (0600) and never removed: removing it would
// let a waiting process lock the old inode while a newcomer locks a new one. The locks
// belong to the open file, so two objects exclude each other even within one process, and a
// killed holder's lock goes away with its process.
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

    // Takes the lock on the existing lock file `lockFile` (not through a symlink) without
    // waiting; nullopt with errno ENOENT when there is no such file.
    static std::optional<FileLock> tryExisting(const std::filesystem::path& lockFile);

    const std::filesystem::path& path() const { return path_; }

    // False once the locked file has been deleted (someone who held the lock before removed
    // it): the lock then guards nothing.
    bool stillLinked() const;

private:
    FileLock(std::intptr_t handle, std::filesystem::path path)
        : handle_(handle), path_(std::move(path)) {}
    void release();
    std::intptr_t handle_ = -1; // a descriptor, or a Windows HANDLE
    std::filesystem::path path_;
};

} // namespace vrx
