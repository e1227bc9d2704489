#include "common/FileUtil.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <stdlib.h>
#include <unistd.h>

namespace vrx {

bool readFileBytes(const std::filesystem::path& path, std::string& out) {
    out.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

namespace {

bool fail(std::string* errorText, const std::string& what, int err) {
    if (errorText)
        *errorText = what + ": " + std::strerror(err);
    return false;
}

} // namespace

namespace {

bool writeReplacing(const std::filesystem::path& path, std::string_view bytes,
                    std::string* errorText, bool durable) {
    const auto dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // mkostemp picks a fresh name and tries again while one exists: files left by a killed
    // save, or made by a forked copy of this process, must not stop the next save.
    std::string tmpName = (dir / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkostemp(tmpName.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(errorText, "Cannot create a temporary file beside " + path.string(), errno);
    const std::filesystem::path tmp = tmpName;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail(errorText, "Cannot write " + path.string(), err);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    const bool synced = !durable || ::fsync(fd) == 0;
    const int syncErr = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        const int err = synced ? errno : syncErr;
        ::unlink(tmp.c_str());
        return fail(errorText, "Cannot write " + path.string(), err);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return fail(errorText, "Cannot replace " + path.string(), err);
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

} // namespace

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* errorText) {
    return writeReplacing(path, bytes, errorText, true);
}

bool replaceFile(const std::filesystem::path& path, std::string_view bytes,
                 std::string* errorText) {
    return writeReplacing(path, bytes, errorText, false);
}

} // namespace vrx
