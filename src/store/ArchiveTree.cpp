/*
 * Builds an in-memory directory tree from archive entries. Each directory maps names to
 * subdirectories and to pointers into the owned entry vector, which is not resized after
 * construction, so those pointers stay valid. tree turns the structure into the TreeNode view, and
 * findItem walks it by group names to an item's entry.
 */
#include "store/ArchiveTree.h"

#include "store/NameRules.h"
#include "store/NodePath.h"
#include "store/StoreError.h"

#include <algorithm>

namespace vrx::store {

namespace {

[[noreturn]] void clash(const std::string& name) {
    throw StoreError("Cannot create " + name + ": a file and a directory of that name");
}

// The key of `map` equal to `name`, else the first equal without regard to case.
template <typename Map> auto findIgnoringCase(const Map& map, const std::string& name) {
    if (const auto it = map.find(name); it != map.end())
        return it;
    return std::find_if(map.begin(), map.end(),
                        [&](const auto& kv) { return namesEqualIgnoringCase(kv.first, name); });
}

} // namespace

ArchiveTree::ArchiveTree(std::vector<ArchiveEntry> entries) : entries_(std::move(entries)) {
    for (auto& e : entries_) {
        // Only data is kept for reading; the compressed copy would double the memory held.
        e.compressed.clear(); // only read from here on
        e.compressed.shrink_to_fit();
        if (e.isDirectory) {
            // A "name/" entry creates its directories and nothing else, minus the trailing slash.
            dirOf(e.name.substr(0, e.name.size() - 1));
            continue;
        }
        const auto slash = e.name.rfind('/');
        Dir& parent = slash == std::string::npos ? root_ : dirOf(e.name.substr(0, slash));
        const auto leaf = e.name.substr(slash == std::string::npos ? 0 : slash + 1);
        // The file/directory clash is caught in both orders: here when the directory came first,
        // in dirOf when the file did.
        if (parent.dirs.contains(leaf))
            clash(e.name);
        parent.files[leaf] = &e; // a later entry of the same name replaces it, as on disk
    }
}

// Creates each missing level; e.g. "a/b" visits "a" then "b". A file already holding a level's
// name throws.
ArchiveTree::Dir& ArchiveTree::dirOf(const std::string& path) {
    Dir* dir = &root_;
    std::size_t pos = 0;
    while (pos < path.size()) {
        const auto slash = std::min(path.find('/', pos), path.size());
        const auto name = path.substr(pos, slash - pos);
        if (dir->files.contains(name))
            clash(path.substr(0, slash));
        dir = &dir->dirs[name];
        pos = slash + 1;
    }
    return *dir;
}

void ArchiveTree::fill(const Dir& dir, TreeNode& node) {
    for (const auto& [name, sub] : dir.dirs) {
        node.children.push_back({name, NodeKind::Group, {}});
        fill(sub, node.children.back());
    }
    // Files without the item extension stay out of the tree; items show their name without it.
    for (const auto& [name, entry] : dir.files)
        if (hasItemExtension(name))
            node.children.push_back(
                {name.substr(0, name.size() - std::string_view(kItemExtension).size()),
                 NodeKind::Item,
                 {}});
    // Sorting after both loops lets SiblingLess alone decide the order of groups and items.
    std::sort(node.children.begin(), node.children.end(), SiblingLess);
}

TreeNode ArchiveTree::tree() const {
    TreeNode root{kRootNodeText, NodeKind::Group, {}};
    fill(root_, root);
    return root;
}

const ArchiveEntry* ArchiveTree::findItem(const std::vector<std::string>& components) const {
    if (components.empty())
        return nullptr;
    const Dir* dir = &root_;
    // All components but the last are groups; the last gets the item extension appended.
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
        const auto it = findIgnoringCase(dir->dirs, components[i]);
        if (it == dir->dirs.end())
            return nullptr;
        dir = &it->second;
    }
    const auto it = findIgnoringCase(dir->files, components.back() + kItemExtension);
    return it == dir->files.end() ? nullptr : it->second;
}

} // namespace vrx::store
