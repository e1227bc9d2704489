#include "store/FindItem.h"

#include "store/NameRules.h"
#include "store/TreeScan.h"

namespace vrx::store {

namespace {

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

FindResult FindItem(const std::filesystem::path& workspaceRoot, std::string_view title) {
    FindResult out;
    if (title.empty()) {
        out.message = kFindEmptyMessage;
        return out;
    }
    std::vector<std::string> trail;
    const auto root = ScanTree(workspaceRoot);
    if (find(root, title, trail, out)) {
        out.path = NodePath(workspaceRoot, *out.node, out.kind);
        if (out.kind == NodeKind::Item)
            return out;
    }
    out.message = kFindNotFoundMessage;
    return out;
}

} // namespace vrx::store
