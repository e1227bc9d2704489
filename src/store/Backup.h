#pragma once

#include "store/Result.h"

#include <ctime>
#include <filesystem>
#include <string>

namespace vrx {
class IniFile;
}

namespace vrx::store {

// The command "Backup Password File": copies the current password file (atomically) into
// "BackupPath" of section "Setting" (default `defaultBackupDir`), creating the directory.
// The result's message is what to show, success included.
Result BackupPasswordFile(const std::filesystem::path& currentPath, const std::string& currentUser,
                          const IniFile& settings, const std::filesystem::path& defaultBackupDir,
                          std::time_t when = std::time(nullptr));

// The backup at exit: only when "AutoBackup" starts with "1" (default "1") and someone is
// signed in. Without "BackupPath" it uses the same default as the command. Shows nothing;
// returns whether a copy was made.
bool AutoBackupOnExit(const std::filesystem::path& currentPath, const std::string& currentUser,
                      const IniFile& settings, const std::filesystem::path& defaultBackupDir,
                      std::time_t when = std::time(nullptr));

} // namespace vrx::store
