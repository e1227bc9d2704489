/*
 * Creates and renames group directories under a parent directory. Names that break the
 * portable-name rules, or that match an existing entry of the parent without regard to case, are
 * refused. On success the Result's path is the new directory.
 */
#include "store/GroupCommands.h"

#include "common/FileSystem.h"
#include "store/NameRules.h"
#include "store/PasswordFile.h"

#include <fstream>
#include <string>

namespace vrx::store {

namespace fs = std::filesystem;

namespace {

// A name is free only when it is valid and no entry of parentDir, whether file or directory,
// matches it ignoring case.
bool nameFree(const fs::path& parentDir, std::string_view name) {
    return isValidName(name) && !findNameIgnoringCase(parentDir, name);
}

} // namespace

Result CreateGroup(const fs::path& parentDir, std::string_view name) {
    if (!nameFree(parentDir, name))
        return Result::refused(kGroupTakenMessage, Result::Reason::NameTaken);
    const auto dir = parentDir / pathFromUtf8(name);
    std::error_code ec;
    // create_directory returns false when the directory already exists, for example one made after
    // the check; that case is reported as taken.
    if (!fs::create_directory(dir, ec) || ec)
        return Result::refused(kGroupTakenMessage, Result::Reason::NameTaken);
    // Without its marker the empty group would not survive the next save and open.
    std::ofstream marker(dir / kGroupMarkerName, std::ios::binary);
    if (!marker) {
        // The new directory is removed again, so no group without its marker is left behind.
        fs::remove_all(dir, ec);
        return Result::failed("Cannot create " + (dir / kGroupMarkerName).string());
    }
    Result out;
    out.path = dir;
    return out;
}

Result RenameGroup(const fs::path& groupDir, std::string_view newName) {
    const auto parent = groupDir.parent_path();
    // The parent still holds the group itself, so renaming "Mail" to "mail" is refused as taken.
    if (!nameFree(parent, newName))
        return Result::refused(kGroupTakenMessage, Result::Reason::NameTaken);
    const auto target = parent / pathFromUtf8(newName);
    std::error_code ec;
    fs::rename(groupDir, target, ec);
    if (ec)
        return Result::failed(kRenameGroupErrorMessage);
    Result out;
    out.path = target;
    return out;
}

} // namespace vrx::store
