/*
 * Creates the directory that holds workspaces when it is missing, then accepts it only if
 * restrictToOwner reports no problem. Each other outcome becomes a StoreError that names the
 * reason.
 */
#include "store/WorkspaceParent.h"

#include "store/StoreError.h"

#include "common/FileSystem.h"

#include <cerrno>
#include <cstring>

namespace vrx::store {

void checkWorkspaceParent(const std::filesystem::path& parent) {
    std::error_code ec;
    // The error is not checked here; restrictToOwner alone judges whatever exists at the path
    // afterwards.
    std::filesystem::create_directories(parent, ec);
    const std::string refused = "The workspace directory " + parent.string();
    switch (restrictToOwner(parent)) {
    case PrivacyProblem::None:
        return;
    case PrivacyProblem::Unusable:
        throw StoreError(refused + " cannot be used: " + std::strerror(errno));
    case PrivacyProblem::Symlink:
        throw StoreError(refused + " is a symbolic link; refused.");
    case PrivacyProblem::NotDirectory:
        throw StoreError(refused + " is not a directory; refused.");
    case PrivacyProblem::OtherOwner:
        throw StoreError(refused + " belongs to another user; refused.");
    case PrivacyProblem::CannotRestrict:
        throw StoreError("Cannot make " + parent.string() + " private: " + std::strerror(errno));
    }
}

} // namespace vrx::store
