#include "common/FileReplace.h"
#include "common/FileUtil.h"
#include "common/posix/StatFileId.h"

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vrx {

bool readFileBytes(const std::filesystem::path& path, std::string& out, FileId& id) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok) {
        // One byte more than the file holds, so that the read that sees its end needs no
        // larger buffer (growing would copy the whole file).
        out.resize(static_cast<std::size_t>(st.st_size) + 1);
        std::size_t got = 0;
        while (ok) {
            if (got == out.size())
                out.resize(got + 4096); // the file grew since fstat
            const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        out.resize(got);
    }
    const int err = errno;
    ::close(fd);
    errno = err;
    if (ok)
        id = detail::fileIdOfStat(st);
    return ok;
}

namespace {

// Writes all of `bytes` to `fd`; false with errno set on failure.
bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

namespace detail {

bool writeReplacing(const std::filesystem::path& path, std::string_view bytes,
                    std::string* errorText, bool durable, bool keepMode) {
    const auto dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // mkostemp picks a fresh name and tries again while one exists: files left by a killed
    // save, or made by a forked copy of this process, must not stop the next save.
    std::string tmpName = (dir / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkostemp(tmpName.data(), O_CLOEXEC);
    if (fd < 0)
        return failWith(errorText, "Cannot create a temporary file beside " + path.string(), errno);
    const std::filesystem::path tmp = tmpName;
    struct stat old {};
    // mkostemp makes the file 0600; a file the user shared with a group keeps its mode.
    if (keepMode && ::stat(path.c_str(), &old) == 0 && (old.st_mode & 07777) != 0600 &&
        ::fchmod(fd, old.st_mode & 07777) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return failWith(errorText, "Cannot keep the mode of " + path.string(), err);
    }
    if (!writeAll(fd, bytes)) {
        const int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return failWith(errorText, "Cannot write " + path.string(), err);
    }
    const bool synced = !durable || ::fsync(fd) == 0;
    const int syncErr = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        const int err = synced ? errno : syncErr;
        ::unlink(tmp.c_str());
        return failWith(errorText, "Cannot write " + path.string(), err);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return failWith(errorText, "Cannot replace " + path.string(), err);
    }
    if (!durable)
        return true;
    // Make the rename itself durable.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace detail

bool writeNewFile(const std::filesystem::path& path, std::string_view bytes,
                  std::string* errorText) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return detail::failWith(errorText, "Cannot create " + path.string(), errno);
    const bool written = writeAll(fd, bytes);
    const int err = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(path.c_str());
        return detail::failWith(errorText, "Cannot write " + path.string(), written ? errno : err);
    }
    return true;
}

} // namespace vrx
