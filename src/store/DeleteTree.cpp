#include "store/DeleteTree.h"

#include "common/FileSystem.h"

namespace vrx::store {

namespace {

// Works on directory handles and the entry types the system reports: no stat and no path
// lookup per entry, which counts with a Workspace of 10,000 items. A subdirectory is opened
// without following a symlink, so a link swapped in meanwhile is never entered.
void deleteContents(const DirHandle& dir) {
    std::vector<DirChild> children;
    if (!dir.list(children))
        return;
    for (const auto& c : children) {
        const bool isDir = c.type == DirChild::Type::Directory;
        if (isDir)
            if (const DirHandle sub = dir.openSub(c.name); sub.valid())
                deleteContents(sub);
        dir.remove(c.name, isDir);
    }
}

bool emptyDirectory(const std::filesystem::path& path) {
    const DirHandle dir = DirHandle::open(path, true);
    if (!dir.valid())
        return false;
    deleteContents(dir);
    return true;
}

} // namespace

void DeleteTree(const std::filesystem::path& dir) {
    if (dir.native().size() < 14)
        return;
    const EntryType type = entryTypeOf(dir);
    if (type == EntryType::Missing)
        return;
    std::error_code ec;
    if (type == EntryType::Directory && emptyDirectory(dir))
        std::filesystem::remove(dir, ec);
    else if (type != EntryType::Directory)
        std::filesystem::remove(dir, ec); // the link itself, never what it points at
}

void DeleteTreeContents(const std::filesystem::path& dir) {
    emptyDirectory(dir);
}

} // namespace vrx::store
