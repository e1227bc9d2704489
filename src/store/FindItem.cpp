/*
 * Searches a tree of group and item nodes depth-first for the first node whose text matches a
 * title without regard to ASCII case, and records the chain of texts leading down to it. The
 * overload that takes a path scans the Workspace into a tree first, then turns the found chain
 * into a file system path with NodePath.
 */
#include "store/FindItem.h"

#include "store/NameRules.h"
#include "store/TreeScan.h"

namespace vrx::store {

namespace {

// Precondition: trail holds the texts from below the root down to node. Each child is pushed
// before the recursive call and popped when its subtree fails, so on success out.node is exactly
// the chain to the match. The root is compared too, which gives an empty chain.
bool find(const TreeNode& node, std::string_view title, std::vector<std::string>& trail,
          FindResult& out) {
    if (namesEqualIgnoringCase(node.text, title)) {
        out.node = trail;
        out.kind = node.kind;
        return true;
    }
    for (const auto& child : node.children) {
        trail.push_back(child.text);
        if (find(child, title, trail, out))
            return true;
        trail.pop_back();
    }
    return false;
}

} // namespace

FindResult FindItem(const TreeNode& tree, std::string_view title) {
    FindResult out;
    if (title.empty()) {
        out.message = kFindEmptyMessage;
        return out;
    }
    std::vector<std::string> trail;
    // A matching group still fills node and kind; only the message reports that no item was found.
    if (!find(tree, title, trail, out) || out.kind != NodeKind::Item)
        out.message = kFindNotFoundMessage;
    return out;
}

FindResult FindItem(const std::filesystem::path& workspaceRoot, std::string_view title) {
    if (title.empty())
        return FindItem(TreeNode{}, title);
    auto out = FindItem(ScanTree(workspaceRoot), title);
    if (out.node)
        out.path = NodePath(workspaceRoot, *out.node, out.kind);
    return out;
}

} // namespace vrx::store
