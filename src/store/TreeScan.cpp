/*
 * Builds an in-memory tree that mirrors the workspace directory. scanInto walks it recursively
 * through directory handles: each subdirectory becomes a group node and each file whose name ends
 * in ".itm" becomes an item node, named without the extension. Each level is then sorted with
 * SiblingLess. A directory that cannot be listed or opened contributes no children, so ScanTree
 * always returns at least the root node.
 */
#include "store/TreeScan.h"
#include "common/AsciiCase.h"

#include "common/FileSystem.h"

#include <algorithm>

namespace vrx::store {

namespace {

void scanInto(const DirHandle& dir, TreeNode& parent) {
    std::vector<DirChild> children;
    if (!dir.list(children))
        return;
    for (auto& c : children) {
        if (c.type == DirChild::Type::Directory) {
            TreeNode group{std::move(c.name), NodeKind::Group, {}};
            // A subdirectory that cannot be opened is still listed, as an empty group.
            if (const DirHandle sub = dir.openSub(group.text); sub.valid())
                scanInto(sub, group);
            parent.children.push_back(std::move(group));
        } else if (c.type == DirChild::Type::File && hasItemExtension(c.name)) {
            // Strips the four-character extension that hasItemExtension matched, so "Mail.ITM"
            // becomes "Mail".
            c.name.resize(c.name.size() - 4);
            parent.children.push_back({std::move(c.name), NodeKind::Item, {}});
        }
    }
    std::sort(parent.children.begin(), parent.children.end(), SiblingLess);
}

} // namespace

bool hasItemExtension(std::string_view name) {
    if (name.size() < 4)
        return false;
    const auto ext = name.substr(name.size() - 4);
    return ext[0] == '.' && asciiLower(ext[1]) == 'i' && asciiLower(ext[2]) == 't' &&
           asciiLower(ext[3]) == 'm';
}

// Compares case-insensitively in both directions. Only when neither text is less does it fall back
// to bytes and then to kind. So "abc" and "ABC" tie at first, and the byte order puts "ABC" first
// ('A' is 65, 'a' is 97).
bool SiblingLess(const TreeNode& a, const TreeNode& b) {
    const bool less =
        std::lexicographical_compare(a.text.begin(), a.text.end(), b.text.begin(), b.text.end(),
                                     [](char x, char y) { return asciiLower(x) < asciiLower(y); });
    const bool greater =
        std::lexicographical_compare(b.text.begin(), b.text.end(), a.text.begin(), a.text.end(),
                                     [](char x, char y) { return asciiLower(x) < asciiLower(y); });
    if (less || greater)
        return less;
    if (a.text != b.text)
        return a.text < b.text;
    return a.kind < b.kind; // a group and an item of the same name: the group first
}

TreeNode ScanTree(const std::filesystem::path& workspaceRoot) {
    TreeNode root{kRootNodeText, NodeKind::Group, {}};
    if (const DirHandle dir = DirHandle::open(workspaceRoot); dir.valid())
        scanInto(dir, root);
    return root;
}

} // namespace vrx::store
