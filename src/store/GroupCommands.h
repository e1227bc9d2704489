#pragma once

#include "store/Result.h"

#include <filesystem>
#include <string_view>

namespace vrx::store {

inline constexpr const char* kGroupTakenMessage =
    "The Group Name has existed or The Group Name is invalid!";
inline constexpr const char* kRenameGroupErrorMessage = "Rename Group Error!";

// OK of the group dialog in create mode: makes {parentDir}/{name} with its tmp.tmp marker, so
// that the empty group survives packing. Refused when the name is taken in the parent
// (without regard to case) or is not a portable name.
Result CreateGroup(const std::filesystem::path& parentDir, std::string_view name);

// OK of the group dialog in rename mode. Refused when anything in the parent already has the
// new name without regard to case, the group's own name included; a failed rename of the
// directory is Failed with kRenameGroupErrorMessage and changes nothing.
Result RenameGroup(const std::filesystem::path& groupDir, std::string_view newName);

} // namespace vrx::store
