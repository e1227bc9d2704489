/*
 * Portable file helpers built on the system-specific writeReplacing. The atomic writer and the
 * scratch replacer differ only in the durable flag. The through-link writer first follows a
 * symlink chain, so the link's target is replaced and keeps its mode.
 */
#include "common/FileUtil.h"

#include "common/FileReplace.h"

#include <cstring>
#include <fstream>

namespace vrx {

bool readFileBytes(const std::filesystem::path& path, std::string& out) {
    out.clear();
    // Binary mode, so no newline translation changes the bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching end of file is expected; only badbit counts as a read error.
    return !in.bad();
}

namespace detail {

bool failWith(std::string* errorText, const std::string& what, int err) {
    // errorText is optional. Returning false lets callers write return failWith(...).
    if (errorText)
        *errorText = what + ": " + std::strerror(err);
    return false;
}

} // namespace detail

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* errorText) {
    return detail::writeReplacing(path, bytes, errorText, true, false);
}

bool replaceFile(const std::filesystem::path& path, std::string_view bytes,
                 std::string* errorText) {
    return detail::writeReplacing(path, bytes, errorText, false, false);
}

std::filesystem::path resolveLinkTarget(const std::filesystem::path& path) {
    std::filesystem::path p = path;
    // As many hops as the kernel itself follows before it gives up with ELOOP.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        // symlink_status does not follow the link. A missing path or an error also ends the walk
        // here.
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(p, ec)))
            return p;
        const auto next = std::filesystem::read_symlink(p, ec);
        // An unreadable link is returned as it is.
        if (ec)
            return p;
        // A relative target counts from the link's directory: /a/b/l pointing to ../c gives
        // /a/b/../c, normalized to /a/c.
        p = next.is_absolute() ? next : p.parent_path() / next;
        p = p.lexically_normal();
    }
    // After 40 hops, as in a link loop, the path reached so far is returned.
    return p;
}

bool writeFileThroughLink(const std::filesystem::path& path, std::string_view bytes,
                          std::string* errorText) {
    // The temporary file goes beside the resolved target, so the rename stays on the target's file
    // system.
    return detail::writeReplacing(resolveLinkTarget(path), bytes, errorText, true, true);
}

} // namespace vrx
