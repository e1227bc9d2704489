#include "store/NodePath.h"

#include "common/FileSystem.h"
#include "common/IniText.h"

namespace vrx::store {

namespace {

// Files written on a system that ignores letter case may carry "X.ITM"; the tree shows them
// as items, so their path must lead to that file rather than to a missing "X.itm".
std::filesystem::path existingItemFile(const std::filesystem::path& dir, const std::string& title) {
    std::filesystem::path exact = dir / pathFromUtf8(title + kItemExtension);
    std::error_code ec;
    if (std::filesystem::exists(exact, ec))
        return exact;
    const std::string ext = kItemExtension;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == title.size() + ext.size() && name.compare(0, title.size(), title) == 0 &&
            iniNameEquals(std::string_view(name).substr(title.size()), ext))
            return it->path();
    }
    return exact;
}

} // namespace

std::filesystem::path NodePath(const std::filesystem::path& workspaceRoot,
                               std::span<const std::string> components, NodeKind kind) {
    std::filesystem::path p = workspaceRoot;
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (i + 1 == components.size() && kind == NodeKind::Item)
            p = existingItemFile(p, components[i]);
        else
            p /= pathFromUtf8(components[i]);
    }
    return p;
}

} // namespace vrx::store
