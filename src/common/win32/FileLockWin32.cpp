/*
 * Gives an exclusive whole-file lock on Windows, taken with LockFileEx on a handle that the
 * FileLock keeps until release closes it. acquire opens the lock file, creating it if needed, then
 * calls tryLock every 10 ms until the wait runs out. tryExisting makes one attempt on a file that
 * must already exist. The handle shares reading, writing and deletion, so only the byte-range lock
 * excludes other holders. stillLinked lets a holder notice that the file it locked has been
 * deleted.
 */
#include "common/FileLock.h"

#include "common/win32/Win32Text.h"

#include <windows.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace vrx {

namespace {

HANDLE handleOf(std::intptr_t h) {
    return reinterpret_cast<HANDLE>(h);
}

// Opens the lock file (not through a link), sharing everything: the lock, not the sharing
// mode, is what excludes, and a holder may delete the file.
HANDLE openLockFile(const std::filesystem::path& lockFile, DWORD disposition) {
    // A reparse point at the lock path is refused with ELOOP instead of being opened through.
    const DWORD a = ::GetFileAttributesW(lockFile.c_str());
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT)) {
        errno = ELOOP;
        return INVALID_HANDLE_VALUE;
    }
    HANDLE h = ::CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        win32::setErrnoFromLastError();
    return h;
}

// True when the whole file is now locked by `h`; false with errno EWOULDBLOCK when another
// handle holds it.
bool tryLock(HANDLE h) {
    OVERLAPPED at{};
    // Offset 0 and a length of MAXDWORD in both halves cover the whole file whatever its size.
    // FAIL_IMMEDIATELY turns a lock held elsewhere into an error instead of a wait.
    if (::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                     &at))
        return true;
    const DWORD err = ::GetLastError();
    if (err == ERROR_LOCK_VIOLATION || err == ERROR_IO_PENDING)
        errno = EWOULDBLOCK;
    else
        win32::setErrnoFromLastError();
    return false;
}

} // namespace

// A handle_ of -1 means no lock is held, so a second release does nothing.
void FileLock::release() {
    if (handle_ != -1)
        ::CloseHandle(handleOf(handle_)); // closing the handle releases its locks
    handle_ = -1;
}

std::optional<FileLock> FileLock::acquire(const std::filesystem::path& lockFile,
                                          std::chrono::milliseconds wait, std::string* errorText) {
    HANDLE h = openLockFile(lockFile, OPEN_ALWAYS);
    if (h == INVALID_HANDLE_VALUE) {
        if (errorText)
            *errorText = "Cannot lock " + lockFile.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // The deadline is fixed before the first try, so a wait of zero still makes exactly one
    // attempt.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (true) {
        if (tryLock(h))
            return FileLock(reinterpret_cast<std::intptr_t>(h), lockFile);
        // errno is saved first because CloseHandle and building the message may change it.
        const int err = errno;
        if (err != EWOULDBLOCK) {
            ::CloseHandle(h);
            if (errorText)
                *errorText = "Cannot lock " + lockFile.string() + ": " + std::strerror(err);
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::CloseHandle(h);
            if (errorText)
                *errorText = "another program holds " + lockFile.string();
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Returns false when the handle is closed, when the file is marked for deletion or when it has no
// links left. In those cases the lock no longer guards the name at that path.
bool FileLock::stillLinked() const {
    FILE_STANDARD_INFO info{};
    return handle_ != -1 &&
           ::GetFileInformationByHandleEx(handleOf(handle_), FileStandardInfo, &info,
                                          sizeof info) &&
           !info.DeletePending && info.NumberOfLinks > 0;
}

std::optional<FileLock> FileLock::tryExisting(const std::filesystem::path& lockFile) {
    HANDLE h = openLockFile(lockFile, OPEN_EXISTING);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    // The errno from tryLock is kept across CloseHandle, so the caller can tell EWOULDBLOCK,
    // meaning the lock is held elsewhere, from other failures.
    if (!tryLock(h)) {
        const int err = errno;
        ::CloseHandle(h);
        errno = err;
        return std::nullopt;
    }
    return FileLock(reinterpret_cast<std::intptr_t>(h), lockFile);
}

} // namespace vrx
