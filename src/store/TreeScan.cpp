#include "store/TreeScan.h"

#include <algorithm>
#include <system_error>

namespace vrx::store {

namespace {

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool siblingLess(const TreeNode& a, const TreeNode& b) {
    const bool less =
        std::lexicographical_compare(a.text.begin(), a.text.end(), b.text.begin(), b.text.end(),
                                     [](char x, char y) { return lower(x) < lower(y); });
    const bool greater =
        std::lexicographical_compare(b.text.begin(), b.text.end(), a.text.begin(), a.text.end(),
                                     [](char x, char y) { return lower(x) < lower(y); });
    if (less || greater)
        return less;
    return a.text < b.text;
}

bool hasItemExtension(const std::string& name) {
    if (name.size() < 4)
        return false;
    const std::string_view ext(name.data() + name.size() - 4, 4);
    return ext[0] == '.' && lower(ext[1]) == 'i' && lower(ext[2]) == 't' && lower(ext[3]) == 'm';
}

void scanInto(const std::filesystem::path& dir, TreeNode& parent) {
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        const auto st = it->symlink_status(sec);
        if (sec)
            continue;
        std::string name = it->path().filename().string();
        if (std::filesystem::is_directory(st)) {
            TreeNode group{std::move(name), NodeKind::Group, {}};
            scanInto(it->path(), group);
            parent.children.push_back(std::move(group));
        } else if (std::filesystem::is_regular_file(st) && hasItemExtension(name)) {
            name.resize(name.size() - 4);
            parent.children.push_back({std::move(name), NodeKind::Item, {}});
        }
    }
    std::sort(parent.children.begin(), parent.children.end(), siblingLess);
}

} // namespace

TreeNode ScanTree(const std::filesystem::path& workspaceRoot) {
    TreeNode root{kRootNodeText, NodeKind::Group, {}};
    scanInto(workspaceRoot, root);
    return root;
}

} // namespace vrx::store
