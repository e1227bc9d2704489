#include "store/GroupCommands.h"

#include "store/NameRules.h"
#include "store/PasswordFile.h"

#include <fstream>
#include <string>

namespace vrx::store {

namespace fs = std::filesystem;

namespace {

bool nameFree(const fs::path& parentDir, std::string_view name) {
    return isValidName(name) && !findNameIgnoringCase(parentDir, name);
}

} // namespace

CommandOutcome CreateGroup(const fs::path& parentDir, std::string_view name) {
    if (!nameFree(parentDir, name))
        return CommandOutcome::refused(kGroupTakenMessage, kGroupTakenCaption);
    const auto dir = parentDir / std::string(name);
    std::error_code ec;
    if (!fs::create_directory(dir, ec) || ec)
        return CommandOutcome::refused(kGroupTakenMessage, kGroupTakenCaption);
    // Without its marker the empty group would not survive the next save and open.
    std::ofstream marker(dir / kGroupMarkerName, std::ios::binary);
    if (!marker) {
        fs::remove_all(dir, ec);
        return CommandOutcome::failed("Cannot create " + (dir / kGroupMarkerName).string(),
                                      kGroupTakenCaption);
    }
    CommandOutcome out;
    out.path = dir;
    return out;
}

CommandOutcome RenameGroup(const fs::path& groupDir, std::string_view newName) {
    const auto parent = groupDir.parent_path();
    if (!nameFree(parent, newName))
        return CommandOutcome::refused(kGroupTakenMessage, kGroupTakenCaption);
    const auto target = parent / std::string(newName);
    std::error_code ec;
    fs::rename(groupDir, target, ec);
    if (ec)
        return CommandOutcome::failed(kRenameGroupErrorMessage, kRenameGroupErrorCaption);
    CommandOutcome out;
    out.path = target;
    return out;
}

} // namespace vrx::store
