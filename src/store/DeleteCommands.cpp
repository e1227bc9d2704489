/*
 * Builds the confirmation questions and carries out the deletions behind them, each through
 * removeEntry, which checks afterwards whether the entry is gone. DeleteNode acts only on paths
 * strictly below the Workspace root; DeleteAll empties the root except for the account record.
 */
#include "store/DeleteCommands.h"
#include "common/AsciiCase.h"

#include "store/DeleteTree.h"
#include "store/NameRules.h"
#include "store/PasswordFile.h"

namespace vrx::store {

namespace fs = std::filesystem;

namespace {

// Removes a file, a symlink (never followed) or a directory tree; false when it is still there.
bool removeEntry(const fs::path& p) {
    std::error_code ec;
    const auto st = fs::symlink_status(p, ec);
    // symlink_status keeps a link to a directory from counting as a directory, so only a real
    // directory goes to DeleteTree and a link is removed itself.
    if (fs::is_directory(st))
        DeleteTree(p);
    else
        fs::remove(p, ec);
    // Success is judged by what is left on disk, since DeleteTree reports nothing back.
    return !fs::exists(fs::symlink_status(p, ec));
}

} // namespace

std::string DeleteQuestion(std::string_view nodeText, NodeKind kind) {
    return (kind == NodeKind::Group ? "Are you sure to delete the WHOLE group: "
                                    : "Are you sure to delete the SELECTED password item: ") +
           asciiUpper(nodeText) + "?";
}

Result DeleteNode(const fs::path& workspaceRoot, const fs::path& nodePath) {
    // Only what lies below the root: never the root itself, never anything outside it.
    const auto relative =
        nodePath.lexically_normal().lexically_relative(workspaceRoot.lexically_normal());
    // Root /w and node /w/G/a.itm give G/a.itm, which is deleted; /w gives "." and /x/b gives
    // "../x/b", both refused, as is an empty result where no lexical path joins them.
    if (nodePath.empty() || relative.empty() || relative == "." || *relative.begin() == "..")
        return Result::failed({});
    if (!removeEntry(nodePath))
        return Result::failed("Cannot delete " + nodePath.string());
    return {};
}

Result DeleteAll(const fs::path& workspaceRoot) {
    std::error_code ec;
    bool complete = true;
    for (fs::directory_iterator it(workspaceRoot, ec), end; !ec && it != end; it.increment(ec)) {
        const auto name = it->path().filename().string();
        // Only a regular file named like the account record, in any letter case, is kept; a
        // directory of that name is deleted.
        if (namesEqualIgnoringCase(name, kUserRecordName) && it->is_regular_file())
            continue;
        // Every entry is tried even after one fails; the result tells whether all of them went.
        complete = removeEntry(it->path()) && complete;
    }
    if (ec || !complete)
        return Result::failed("Cannot delete everything in " + workspaceRoot.string());
    return {};
}

} // namespace vrx::store
