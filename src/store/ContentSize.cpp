/*
 * Measures the regular files under a Workspace root and subtracts the totals from the password
 * file's byte and entry limits.
 */
#include "store/ContentSize.h"

#include "store/ArchiveReader.h"

namespace vrx::store {

namespace fs = std::filesystem;

ContentSize workspaceContentSize(const fs::path& root) {
    ContentSize size;
    std::error_code ec;
    // An error opening or advancing the walk ends it, so the counts cover only what was reached;
    // an unreadable root gives zero.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code statError;
        const auto status = it->symlink_status(statError);
        if (statError || !fs::is_regular_file(status))
            continue;
        size.bytes += it->file_size(statError);
        ++size.entries;
    }
    return size;
}

ContentSize workspaceRoom(const fs::path& root) {
    const auto used = workspaceContentSize(root);
    const auto left = [](std::uint64_t limit, std::uint64_t taken) {
        // Clamps at zero, so a Workspace already over a limit has no room rather than a
        // wrapped-around huge value.
        return taken >= limit ? 0 : limit - taken;
    };
    return {left(kMaxUnpackedTotal, used.bytes), left(kMaxArchiveEntries, used.entries)};
}

} // namespace vrx::store
