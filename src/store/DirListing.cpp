/*
 * Lists a directory through an already open descriptor and opens subdirectories relative to it,
 * never following a symlink, so a walk can go down a tree without looking up paths.
 */
#include "store/DirListing.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vrx::store {

bool listDirectory(int dirFd, std::vector<DirChild>& out) {
    out.clear();
    // fdopendir takes the descriptor over; give it a copy so the caller's stays open.
    const int own = ::dup(dirFd);
    if (own < 0)
        return false;
    DIR* d = ::fdopendir(own);
    if (!d) {
        ::close(own);
        return false;
    }
    ::rewinddir(d);
    // The rewind above is needed because the duplicate shares its read position with the caller's
    // descriptor; without it, a second listing would start where the first one ended.
    while (const dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        unsigned char t = e->d_type;
        // Where the file system reports no type, fstatat without following links decides, and an
        // entry whose stat fails is skipped.
        if (t == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(dirFd, n, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            // Anything that is neither a directory nor a regular file maps to DT_LNK, which serves
            // only to land it in Other below.
            t = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_LNK;
        }
        const auto type = t == DT_DIR   ? DirChild::Type::Directory
                          : t == DT_REG ? DirChild::Type::File
                                        : DirChild::Type::Other;
        out.push_back({n, type});
    }
    ::closedir(d);
    // Sorting by byte value gives walks the same order whatever order readdir returns.
    std::sort(out.begin(), out.end(),
              [](const DirChild& a, const DirChild& b) { return a.name < b.name; });
    return true;
}

int openSubdirectory(int dirFd, const char* name) {
    // O_NOFOLLOW makes the open fail on a symlink, and O_DIRECTORY makes it fail on anything that
    // is not a directory.
    return ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace vrx::store
