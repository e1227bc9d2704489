/*
 * Turns slash-separated store paths into Workspace directories and item files. splitStorePath
 * breaks the text into names. findGroupDir walks those names down from the root one directory at a
 * time, matching each without regard to case. findItemFile does the same for all but the last
 * name, then looks for that name plus the item extension. Each step checks the entry's kind with
 * symlink_status, so a symbolic link is not followed and counts as missing.
 */
#include "cli/StorePaths.h"

#include "common/FileSystem.h"
#include "store/NameRules.h"
#include "store/NodePath.h"

namespace vrx::cli {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> child(const fs::path& dir, const std::string& name, bool wantDir) {
    const auto found = store::findNameIgnoringCase(dir, name);
    if (!found)
        return std::nullopt;
    const auto p = dir / pathFromUtf8(*found);
    std::error_code ec;
    const auto st = fs::symlink_status(p, ec);
    if (wantDir ? !fs::is_directory(st) : !fs::is_regular_file(st))
        return std::nullopt;
    return p;
}

} // namespace

std::vector<std::string> splitStorePath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    // Using `<=` handles the text after the last slash. For "A//B/" (size 5): "A" is kept, the
    // empty part at index 2 is skipped, "B" is kept, then pos reaches 5, yields an empty part, and
    // the loop ends at pos 6.
    while (pos <= path.size()) {
        const auto slash = path.find('/', pos);
        const auto end = slash == std::string_view::npos ? path.size() : slash;
        if (end > pos)
            parts.emplace_back(path.substr(pos, end - pos));
        pos = end + 1;
    }
    return parts;
}

std::optional<fs::path> findGroupDir(const fs::path& root,
                                     const std::vector<std::string>& components) {
    fs::path dir = root;
    for (const auto& c : components) {
        auto next = child(dir, c, true);
        if (!next)
            return std::nullopt;
        dir = *next;
    }
    return dir;
}

std::optional<fs::path> findItemFile(const fs::path& root,
                                     const std::vector<std::string>& components) {
    if (components.empty())
        return std::nullopt;
    // Every part except the last is a group, and the last part is the item title.
    const std::vector<std::string> groups(components.begin(), components.end() - 1);
    const auto dir = findGroupDir(root, groups);
    if (!dir)
        return std::nullopt;
    return child(*dir, components.back() + store::kItemExtension, false);
}

} // namespace vrx::cli
