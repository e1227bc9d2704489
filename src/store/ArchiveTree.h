#pragma once

#include "store/ArchiveEntry.h"
#include "store/TreeScan.h"

#include <map>
#include <string>
#include <vector>

namespace vrx::store {

// A password file's content held in memory and seen as the tree of groups and items it
// unpacks to, for commands that only read: nothing of it goes to disk.
class ArchiveTree {
public:
    // Takes the entries of an archive (names checked by readArchive). Throws StoreError when
    // they could not be unpacked either: one name used by a file and a directory.
    explicit ArchiveTree(std::vector<ArchiveEntry> entries);

    // What ScanTree shows of the unpacked Workspace.
    TreeNode tree() const;

    // The entry of the item "Group/.../Title", each name matched without regard to case as
    // the store does (an exact match first); nullptr when there is none.
    const ArchiveEntry* findItem(const std::vector<std::string>& components) const;

private:
    struct Dir {
        std::map<std::string, Dir> dirs;
        std::map<std::string, const ArchiveEntry*> files;
    };
    Dir& dirOf(const std::string& path);
    static void fill(const Dir& dir, TreeNode& node);

    std::vector<ArchiveEntry> entries_;
    Dir root_;
};

} // namespace vrx::store
