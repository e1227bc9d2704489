/*
 * Manages one private workspace root, {parent}/{name}, and two sibling paths, {name}.staging and
 * {name}.old. makePrivateDir creates or checks the root. The constructor empties the root and
 * removes leftovers at both sibling paths. An open calls makeStagingDir, fills the directory, then
 * hands it to replaceWith, which swaps it in by two renames through the retired path. clear,
 * remove and discardStaging only delete.
 */
#include "store/Workspace.h"

#include "store/DeleteTree.h"
#include "store/StoreError.h"

#include "common/FileSystem.h"

#include <cerrno>
#include <cstring>

namespace vrx::store {

namespace {

std::string sysError(const std::string& what, const std::filesystem::path& p, int err) {
    return what + " " + p.string() + ": " + std::strerror(err);
}

// Makes `dir` exist as a private directory of this user; refuses a symlink, a non-directory
// and a directory that belongs to someone else.
void makePrivateDir(const std::filesystem::path& dir) {
    // A Missing result with an errno other than ENOENT is treated as a failure to inspect the
    // path, not as absence.
    if (entryTypeOf(dir) == EntryType::Missing) {
        if (errno != ENOENT)
            throw StoreError(sysError("Cannot use the workspace", dir, errno));
        // EEXIST is tolerated when another process made the entry between the check and the
        // create. The restrictToOwner check below then judges whatever is there.
        if (!makePrivateDirectory(dir) && errno != EEXIST)
            throw StoreError(sysError("Cannot create the workspace", dir, errno));
    }
    // Runs for a just-created directory as well, so every path through here ends with the same
    // ownership and privacy check.
    switch (restrictToOwner(dir)) {
    case PrivacyProblem::None:
        return;
    case PrivacyProblem::Unusable:
        throw StoreError(sysError("Cannot use the workspace", dir, errno));
    case PrivacyProblem::Symlink:
        throw StoreError("The workspace " + dir.string() + " is a symbolic link; refused.");
    case PrivacyProblem::NotDirectory:
        throw StoreError("The workspace " + dir.string() + " is not a directory; refused.");
    case PrivacyProblem::OtherOwner:
        throw StoreError("The workspace " + dir.string() + " belongs to another user; refused.");
    case PrivacyProblem::CannotRestrict:
        throw StoreError(sysError("Cannot make the workspace private", dir, errno));
    }
}

} // namespace

Workspace::Workspace(std::filesystem::path parentDir, std::string name)
    : parent_(std::move(parentDir)), name_(std::move(name)), root_(parent_ / name_) {
    std::error_code ec;
    // The error is ignored; if the parent is still missing, creating the root fails and
    // makePrivateDir throws.
    std::filesystem::create_directories(parent_, ec);
    makePrivateDir(root_);
    // A crashed run may have left a file's content here; it must not reach another file.
    DeleteTreeContents(root_);
    discardStaging();
}

// ensureRoot comes first so that a root deleted by remove(), or from outside, is recreated and
// rechecked before it is emptied.
void Workspace::clear() {
    ensureRoot();
    DeleteTreeContents(root_);
}

void Workspace::remove() {
    discardStaging();
    DeleteTree(root_);
}

void Workspace::ensureRoot() {
    makePrivateDir(root_);
}

std::filesystem::path Workspace::stagingPath() const {
    return parent_ / (name_ + ".staging");
}

std::filesystem::path Workspace::retiredPath() const {
    return parent_ / (name_ + ".old");
}

std::filesystem::path Workspace::makeStagingDir() {
    // Removes any earlier staging directory first, so makePrivateDirectory meets no existing entry
    // and the directory returned is always fresh.
    discardStaging();
    const auto dir = stagingPath();
    if (!makePrivateDirectory(dir))
        throw StoreError(sysError("Cannot create the staging directory", dir, errno));
    return dir;
}

void Workspace::discardStaging() {
    std::error_code ec;
    for (const auto& p : {stagingPath(), retiredPath()}) {
        // symlink_status makes a dangling symlink count as present, so it is deleted too.
        if (std::filesystem::exists(std::filesystem::symlink_status(p, ec)))
            DeleteTree(p);
    }
}

void Workspace::replaceWith(const std::filesystem::path& staged) {
    ensureRoot();
    const auto retired = retiredPath();
    // Removes a retired tree left by an interrupted swap, since a rename onto a non-empty
    // directory fails.
    DeleteTree(retired);
    std::error_code ec;
    std::filesystem::rename(root_, retired, ec);
    if (ec)
        throw StoreError("Cannot replace the workspace " + root_.string() + ": " + ec.message());
    std::filesystem::rename(staged, root_, ec);
    // Moves the old content back; an error from that rename is ignored, and the message reports
    // the first failure.
    if (ec) {
        std::error_code back;
        std::filesystem::rename(retired, root_, back);
        throw StoreError("Cannot replace the workspace " + root_.string() + ": " + ec.message());
    }
    // The swap succeeded, so the previous content is deleted.
    DeleteTree(retired);
}

} // namespace vrx::store
