#include "store/NodePath.h"

namespace vrx::store {

std::filesystem::path NodePath(const std::filesystem::path& workspaceRoot,
                               std::span<const std::string> components, NodeKind kind) {
    std::filesystem::path p = workspaceRoot;
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (i + 1 == components.size() && kind == NodeKind::Item)
            p /= components[i] + kItemExtension;
        else
            p /= components[i];
    }
    return p;
}

} // namespace vrx::store
