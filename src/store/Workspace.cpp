#include "store/Workspace.h"

#include "store/DeleteTree.h"
#include "store/StoreError.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace vrx::store {

namespace {

std::string sysError(const std::string& what, const std::filesystem::path& p, int err) {
    return what + " " + p.string() + ": " + std::strerror(err);
}

// Makes `dir` exist as a private directory of this user; refuses a symlink, a non-directory
// and a directory that belongs to someone else.
void makePrivateDir(const std::filesystem::path& dir) {
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) {
        if (errno != ENOENT)
            throw StoreError(sysError("Cannot use the workspace", dir, errno));
        if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
            throw StoreError(sysError("Cannot create the workspace", dir, errno));
        if (::lstat(dir.c_str(), &st) != 0)
            throw StoreError(sysError("Cannot use the workspace", dir, errno));
    }
    if (S_ISLNK(st.st_mode))
        throw StoreError("The workspace " + dir.string() + " is a symbolic link; refused.");
    if (!S_ISDIR(st.st_mode))
        throw StoreError("The workspace " + dir.string() + " is not a directory; refused.");
    if (st.st_uid != ::geteuid())
        throw StoreError("The workspace " + dir.string() + " belongs to another user; refused.");
    if ((st.st_mode & 07777) != 0700 && ::chmod(dir.c_str(), 0700) != 0)
        throw StoreError(sysError("Cannot make the workspace private", dir, errno));
}

} // namespace

Workspace::Workspace(std::filesystem::path parentDir, std::string name)
    : parent_(std::move(parentDir)), name_(std::move(name)), root_(parent_ / name_) {
    std::error_code ec;
    std::filesystem::create_directories(parent_, ec);
    makePrivateDir(root_);
    // A crashed run may have left a file's content here; it must not reach another file.
    DeleteTreeContents(root_);
    discardStaging();
}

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
    discardStaging();
    const auto dir = stagingPath();
    if (::mkdir(dir.c_str(), 0700) != 0)
        throw StoreError(sysError("Cannot create the staging directory", dir, errno));
    return dir;
}

void Workspace::discardStaging() {
    std::error_code ec;
    for (const auto& p : {stagingPath(), retiredPath()}) {
        if (std::filesystem::exists(std::filesystem::symlink_status(p, ec)))
            DeleteTree(p);
    }
}

void Workspace::replaceWith(const std::filesystem::path& staged) {
    ensureRoot();
    const auto retired = retiredPath();
    DeleteTree(retired);
    if (::rename(root_.c_str(), retired.c_str()) != 0)
        throw StoreError(sysError("Cannot replace the workspace", root_, errno));
    if (::rename(staged.c_str(), root_.c_str()) != 0) {
        const int err = errno;
        ::rename(retired.c_str(), root_.c_str());
        throw StoreError(sysError("Cannot replace the workspace", root_, err));
    }
    DeleteTree(retired);
}

} // namespace vrx::store
