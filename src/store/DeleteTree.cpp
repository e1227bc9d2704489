#include "store/DeleteTree.h"

#include "store/DirListing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vrx::store {

namespace {

// Works on descriptors and the entry types readdir reports: no stat and no path lookup per
// entry, which counts with a Workspace of 10,000 items. A subdirectory is opened without
// following a symlink, so a link swapped in meanwhile is never entered.
void deleteContents(int dirFd) {
    std::vector<DirChild> children;
    if (!listDirectory(dirFd, children))
        return;
    for (const auto& c : children) {
        if (c.type == DirChild::Type::Directory) {
            const int sub = openSubdirectory(dirFd, c.name.c_str());
            if (sub >= 0) {
                deleteContents(sub);
                ::close(sub);
            }
            ::unlinkat(dirFd, c.name.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(dirFd, c.name.c_str(), 0);
        }
    }
}

bool emptyDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    deleteContents(fd);
    ::close(fd);
    return true;
}

} // namespace

void DeleteTree(const std::filesystem::path& dir) {
    if (dir.native().size() < 14)
        return;
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0)
        return;
    if (S_ISDIR(st.st_mode) && emptyDirectory(dir))
        ::rmdir(dir.c_str());
    else
        ::unlink(dir.c_str());
}

void DeleteTreeContents(const std::filesystem::path& dir) {
    emptyDirectory(dir);
}

} // namespace vrx::store
