#include "store/DeleteTree.h"

#include <system_error>

namespace vrx::store {

namespace {

void deleteContents(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const auto& p = it->path();
        std::error_code sec;
        // symlink_status: a link is judged as a link, so its target is never entered.
        const auto st = std::filesystem::symlink_status(p, sec);
        if (!sec && std::filesystem::is_directory(st)) {
            deleteContents(p);
            std::filesystem::remove(p, sec);
        } else {
            std::filesystem::remove(p, sec);
        }
    }
}

} // namespace

void DeleteTree(const std::filesystem::path& dir) {
    if (dir.native().size() < 14)
        return;
    std::error_code ec;
    const auto st = std::filesystem::symlink_status(dir, ec);
    if (ec || !std::filesystem::exists(st))
        return;
    if (std::filesystem::is_directory(st))
        deleteContents(dir);
    std::filesystem::remove(dir, ec);
}

} // namespace vrx::store
