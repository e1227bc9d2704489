/*
 * Wraps POSIX calls for entry types, file identities and private directories. DirHandle keeps a
 * directory descriptor open and does its reads, writes and removals with openat-family calls.
 * Names are resolved against that open descriptor, and with O_NOFOLLOW a final symlink is not
 * followed. FileId values come from detail::fileIdOfStat on the stat record each call already
 * obtained. Failures are reported as false, Missing or an empty handle, and errno from the failing
 * step is restored where the code saves it.
 */
#include "common/FileSystem.h"
#include "common/posix/StatFileId.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vrx {

namespace {

int fdOf(std::intptr_t handle) {
    return static_cast<int>(handle);
}

} // namespace

// lstat reports a symlink as Symlink rather than as its target's type; sockets, devices and fifos
// are Other.
EntryType entryTypeOf(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return EntryType::Missing;
    return S_ISDIR(st.st_mode)   ? EntryType::Directory
           : S_ISREG(st.st_mode) ? EntryType::File
           : S_ISLNK(st.st_mode) ? EntryType::Symlink
                                 : EntryType::Other;
}

// Unlike entryTypeOf, stat follows symlinks, so the id is the target's.
bool fileIdOf(const std::filesystem::path& path, FileId& id) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    id = detail::fileIdOfStat(st);
    return true;
}

// 0 doubles as the answer for a path that cannot be stat'ed.
std::uint64_t hardLinkCount(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_nlink : 0;
}

bool openableForWriting(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

std::filesystem::path pathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::string(utf8));
}

// Fails when the entry already exists; the umask can narrow 0700 further.
bool makePrivateDirectory(const std::filesystem::path& dir) {
    return ::mkdir(dir.c_str(), 0700) == 0;
}

// The checks run in this order and the first that fails is reported. A directory of this user
// whose mode is anything other than exactly 0700, with setuid, setgid or sticky bits included, is
// chmod'ed to 0700.
PrivacyProblem restrictToOwner(const std::filesystem::path& dir) {
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0)
        return PrivacyProblem::Unusable;
    if (S_ISLNK(st.st_mode))
        return PrivacyProblem::Symlink;
    if (!S_ISDIR(st.st_mode))
        return PrivacyProblem::NotDirectory;
    if (st.st_uid != ::geteuid())
        return PrivacyProblem::OtherOwner;
    if ((st.st_mode & 07777) != 0700 && ::chmod(dir.c_str(), 0700) != 0)
        return PrivacyProblem::CannotRestrict;
    return PrivacyProblem::None;
}

bool isOwnDirectory(const std::filesystem::path& dir) {
    struct stat st {};
    return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

bool makeUniqueDirectory(const std::filesystem::path& parent, const std::string& prefix,
                         std::filesystem::path& made) {
    // mkdtemp replaces the six X's with a unique suffix and creates the directory with mode 0700.
    std::string pattern = (parent / (prefix + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return false;
    made = pattern;
    return true;
}

// lstat gives a symlink's own modification time, not its target's.
bool lastWriteSeconds(const std::filesystem::path& path, std::int64_t& seconds) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    seconds = st.st_mtime;
    return true;
}

void DirHandle::close() {
    if (valid())
        ::close(fdOf(handle_));
    handle_ = kNone;
}

DirHandle DirHandle::open(const std::filesystem::path& dir, bool noFollow) {
    const int fd =
        ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0));
    return fd < 0 ? DirHandle() : DirHandle(fd, dir);
}

// The name is resolved against this handle's descriptor, and a symlink at that name fails to open.
DirHandle DirHandle::openSub(const std::string& name) const {
    const int fd =
        ::openat(fdOf(handle_), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return fd < 0 ? DirHandle() : DirHandle(fd, path_ / name);
}

// An entry already at that name counts as success, whatever its type.
bool DirHandle::makeSub(const std::string& name) const {
    return ::mkdirat(fdOf(handle_), name.c_str(), 0700) == 0 || errno == EEXIST;
}

bool DirHandle::list(std::vector<DirChild>& out) const {
    out.clear();
    // fdopendir takes the descriptor over; give it a copy so ours stays open.
    const int own = ::dup(fdOf(handle_));
    if (own < 0)
        return false;
    // The dup shares its read offset with handle_, so the rewinddir below restarts a listing that
    // an earlier call left at the end.
    DIR* d = ::fdopendir(own);
    if (!d) {
        ::close(own);
        return false;
    }
    ::rewinddir(d);
    while (const dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        unsigned char t = e->d_type;
        // Filesystems that leave d_type unknown get an fstatat that does not follow links. Entries
        // that vanish meanwhile are skipped, and anything neither a directory nor a regular file
        // maps to Other.
        if (t == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(fdOf(handle_), n, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            t = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_LNK;
        }
        const auto type = t == DT_DIR   ? DirChild::Type::Directory
                          : t == DT_REG ? DirChild::Type::File
                                        : DirChild::Type::Other;
        out.push_back({n, type});
    }
    ::closedir(d);
    // Sorting by the bytes of the names makes the result independent of readdir order.
    std::sort(out.begin(), out.end(),
              [](const DirChild& a, const DirChild& b) { return a.name < b.name; });
    return true;
}

bool DirHandle::fileId(const std::string& name, FileId& id) const {
    struct stat st {};
    // Only regular files give an id; a symlink, even one pointing to a file, returns false.
    if (::fstatat(fdOf(handle_), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode))
        return false;
    id = detail::fileIdOfStat(st);
    return true;
}

bool DirHandle::readFile(const std::string& name, std::string& out, FileId& id) const {
    const int fd = ::openat(fdOf(handle_), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        // The buffer is sized from fstat. A read that returns 0 before the buffer is full leaves
        // got short, which fails the check below.
        out.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < out.size()) {
            const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        // A file that grew or shrank while it was read is read again by the next save.
        ok = got == out.size();
        // A further byte after the expected size means the file grew, which also fails.
        char extra;
        if (ok && ::read(fd, &extra, 1) != 0)
            ok = false;
    }
    // errno from the failing step is restored after close, so callers see that error and not one
    // from close.
    const int err = errno;
    ::close(fd);
    errno = err;
    if (ok)
        id = detail::fileIdOfStat(st);
    return ok;
}

bool DirHandle::writeFile(const std::string& name, std::string_view bytes,
                          std::int64_t mtimeSeconds, FileId& id) const {
    // O_TRUNC keeps an existing file's mode; 0600 applies only to a file created here.
    const int fd = ::openat(fdOf(handle_), name.c_str(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<std::size_t>(n);
    }
    struct stat st {};
    if (ok) {
        // UTIME_OMIT leaves the access time alone, and the modification time becomes mtimeSeconds
        // with zero nanoseconds; e.g. 1000 gives exactly 1000 s.
        const timespec stamps[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(mtimeSeconds), 0}};
        ::futimens(fd, stamps);
        // The fstat after writing gives the id with the new size and time.
        ok = ::fstat(fd, &st) == 0;
    }
    const int err = errno;
    // A close failure after an otherwise good write still fails the call.
    if (::close(fd) != 0 && ok)
        return false;
    errno = err;
    if (ok)
        id = detail::fileIdOfStat(st);
    return ok;
}

// AT_REMOVEDIR removes only an empty directory.
bool DirHandle::remove(const std::string& name, bool isDirectory) const {
    return ::unlinkat(fdOf(handle_), name.c_str(), isDirectory ? AT_REMOVEDIR : 0) == 0;
}

} // namespace vrx
