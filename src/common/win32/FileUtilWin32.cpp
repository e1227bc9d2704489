/*
 * Provides Win32 handle I/O loops and whole-file reading and writing. writeAll and readToEnd split
 * transfers into calls of at most 1 GiB, because ReadFile and WriteFile take a DWORD length.
 * writeReplacing writes a dot-prefixed, randomly named temporary file beside the target, flushes
 * it when durable, and moves it over the target, deleting the temporary on any failure.
 * writeNewFile instead creates the target exclusively and deletes it if writing fails. Errors
 * reach callers as errno through setErrnoFromLastError, and for the writers also as text through
 * failWith.
 */
#include "common/FileReplace.h"
#include "common/FileUtil.h"
#include "common/SecureRandomBytes.h"
#include "common/win32/Win32Handles.h"
#include "common/win32/Win32Text.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace vrx {

namespace fs = std::filesystem;
using win32::setErrnoFromLastError;
using win32::UniqueHandle;

namespace win32 {

bool writeAll(HANDLE h, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        if (!::WriteFile(h, bytes.data() + done, want, &n, nullptr)) {
            setErrnoFromLastError();
            return false;
        }
        done += n;
    }
    return true;
}

bool readToEnd(HANDLE h, std::string& out, std::size_t expectedSize) {
    // One spare byte lets a file of exactly the expected size end with a zero-byte read without
    // growing the buffer. For example, expected 10 gives 11 bytes, the first read returns 10, and
    // the next returns 0.
    out.resize(expectedSize + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == out.size())
            out.resize(got + 4096); // the file grew since its size was read
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(out.size() - got, 1u << 30));
        if (!::ReadFile(h, out.data() + got, want, &n, nullptr)) {
            setErrnoFromLastError();
            return false;
        }
        // A successful read of zero bytes marks end of file.
        if (n == 0)
            break;
        got += n;
    }
    // Trims the spare room, so out holds exactly the bytes read.
    out.resize(got);
    return true;
}

} // namespace win32

namespace {

// A fresh file beside `path`, ".NAME.tmp-XXXXXX", created exclusively.
UniqueHandle createTemporaryBeside(const fs::path& path, fs::path& tmp) {
    // A bare file name gets its temporary in the current directory.
    const auto dir = path.has_parent_path() ? path.parent_path() : fs::path(L".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[4];
        if (!secureRandomBytes(random, sizeof random))
            return UniqueHandle();
        wchar_t suffix[16];
        // Writes eight hex digits from four random bytes, so bytes 0a 1b 2c 3d give
        // ".tmp-0a1b2c3d". That is 13 characters plus the terminator, within 16.
        std::swprintf(suffix, 16, L".tmp-%02x%02x%02x%02x", random[0], random[1], random[2],
                      random[3]);
        tmp = dir / (L"." + path.filename().native() + suffix);
        // CREATE_NEW with no sharing fails on an existing name rather than reusing it.
        UniqueHandle h(::CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
        if (h)
            return h;
        // Only a name clash leads to another try.
        if (::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    // Reached after 100 clashes or any other open error; errno then reflects the last Win32 error.
    setErrnoFromLastError();
    return UniqueHandle();
}

} // namespace

bool readFileBytes(const fs::path& path, std::string& out, FileId& id) {
    out.clear();
    // Full sharing lets a file that another process holds open for writing or deletion still be
    // read.
    const UniqueHandle h(::CreateFileW(path.c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) {
        setErrnoFromLastError();
        return false;
    }
    // Identity and size come from the same handle that is read, so they belong to the file
    // actually opened.
    if (!win32::fileIdOfHandle(h.get(), id))
        return false;
    return win32::readToEnd(h.get(), out, static_cast<std::size_t>(id.size));
}

namespace detail {

// The replaced file's access list is not carried over: the new one inherits its directory's,
// as any file made there would. (Windows has no mode bits to keep.)
bool writeReplacing(const fs::path& path, std::string_view bytes, std::string* errorText,
                    bool durable, bool /*keepMode*/) {
    fs::path tmp;
    UniqueHandle h = createTemporaryBeside(path, tmp);
    if (!h)
        return failWith(errorText, "Cannot create a temporary file beside " + path.string(), errno);
    const bool written = win32::writeAll(h.get(), bytes);
    // errno is kept now because the flush and close below may overwrite it.
    int err = errno;
    // FlushFileBuffers runs only when the write succeeded and durable is set.
    const bool flushed = written && (!durable || ::FlushFileBuffers(h.get()));
    if (written && !flushed) {
        setErrnoFromLastError();
        err = errno;
    }
    // The handle must be closed before the delete or move, since the temporary was opened with no
    // sharing.
    h.reset();
    if (!flushed) {
        ::DeleteFileW(tmp.c_str());
        return failWith(errorText, "Cannot write " + path.string(), err);
    }
    // Unlike POSIX rename, a plain rename on Windows refuses to replace an existing file.
    if (!::MoveFileExW(tmp.c_str(), path.c_str(),
                       MOVEFILE_REPLACE_EXISTING | (durable ? MOVEFILE_WRITE_THROUGH : 0))) {
        setErrnoFromLastError();
        err = errno;
        ::DeleteFileW(tmp.c_str());
        return failWith(errorText, "Cannot replace " + path.string(), err);
    }
    return true;
}

} // namespace detail

bool writeNewFile(const fs::path& path, std::string_view bytes, std::string* errorText) {
    // CREATE_NEW refuses an existing path, so nothing already there is overwritten.
    UniqueHandle h(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) {
        setErrnoFromLastError();
        return detail::failWith(errorText, "Cannot create " + path.string(), errno);
    }
    if (!win32::writeAll(h.get(), bytes)) {
        const int err = errno;
        // Closed first, because the unshared handle would block the delete.
        h.reset();
        ::DeleteFileW(path.c_str());
        return detail::failWith(errorText, "Cannot write " + path.string(), err);
    }
    return true;
}

} // namespace vrx
