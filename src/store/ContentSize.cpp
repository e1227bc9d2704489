#include "store/ContentSize.h"

#include "store/ArchiveReader.h"

namespace vrx::store {

namespace fs = std::filesystem;

std::uint64_t workspaceContentBytes(const fs::path& root) {
    std::uint64_t total = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code statError;
        const auto status = it->symlink_status(statError);
        if (!statError && fs::is_regular_file(status))
            total += it->file_size(statError);
    }
    return total;
}

std::uint64_t workspaceRoom(const fs::path& root) {
    const auto used = workspaceContentBytes(root);
    return used >= kMaxUnpackedTotal ? 0 : kMaxUnpackedTotal - used;
}

} // namespace vrx::store
