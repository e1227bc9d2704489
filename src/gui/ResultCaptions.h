#pragma once

#include "store/Result.h"

#include <string>

namespace vrx::gui {

inline constexpr const char* kProductCaption = "Vaultrix";
inline constexpr const char* kGroupTakenCaption = "Create Group Failed";
inline constexpr const char* kItemTakenCaption = "Add new password item failed";
inline constexpr const char* kDeleteAllCaption = "Warning";
inline constexpr const char* kBackupCaption = "Information";
inline constexpr const char* kNotSignedInCaption = "No user logined";

// The command whose result a message box answers: the store says what happened, the window
// titles it.
enum class Answering { File, Item, CreateGroup, RenameGroup, Delete, Backup };

std::string resultCaption(Answering command, const store::Result& result);

} // namespace vrx::gui
