#pragma once

#include <filesystem>
#include <string>

namespace vrx::store {

// The directory tree that holds the open password file while it is open. The root is
// {parent}/{name}, private to this user (0700). A root that is a symlink, is not a directory
// or belongs to another user is refused (StoreError), because its content is the user's
// secrets. Content left behind by a crashed run is cleared when the object is made.
//
// Opening a file stages the archive in a sibling directory {parent}/{name}.staging, so the
// staged content never shares a name space with the groups at the root, and then swaps it in.
class Workspace {
public:
    explicit Workspace(std::filesystem::path parentDir, std::string name = "Vrx");
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // Empties the root, keeping the (checked) directory itself.
    void clear();

    // Deletes the root and any staging leftovers (at exit). ensureRoot() brings it back.
    void remove();

    // Creates the root again when it is missing and checks it as the constructor does.
    void ensureRoot();

    // A fresh, empty private directory beside the root for staging an open.
    std::filesystem::path makeStagingDir();

    // Replaces the root's whole content with the staging directory `staged` (made by
    // makeStagingDir). On failure the previous content stays and StoreError is thrown.
    void replaceWith(const std::filesystem::path& staged);

    // Deletes a staging directory (cancelled or failed open).
    void discardStaging();

private:
    std::filesystem::path stagingPath() const;
    std::filesystem::path retiredPath() const;

    std::filesystem::path parent_;
    std::string name_;
    std::filesystem::path root_;
};

} // namespace vrx::store
