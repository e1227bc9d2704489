/*
 * Copies the current password file into the backup directory as user name + formatted time +
 * ".vrx", reading it whole and writing the copy atomically. The explicit command and the exit hook
 * share the directory and naming rules. Only the command returns a message to show, and only the
 * exit hook checks the AutoBackup setting.
 */
#include "store/Backup.h"

#include "common/EnglishTime.h"
#include "common/FileSystem.h"
#include "common/FileUtil.h"
#include "common/IniFile.h"
#include "store/NameRules.h"

namespace vrx::store {

namespace {

constexpr std::size_t kPathLength = 259;

std::string backupDirText(const IniFile& settings, const std::filesystem::path& defaultDir) {
    std::string dir = settings.getString("Setting", "BackupPath", defaultDir.string(), kPathLength);
    // An empty value would put the copy at the root of the file system.
    if (dir.empty())
        dir = defaultDir.string();
    std::error_code ec;
    // The error is ignored here; a directory that cannot be made shows up as a failed copy.
    std::filesystem::create_directories(pathFromUtf8(dir), ec); // a failure shows in the copy
    const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    // Adds a separator unless the text already ends in "/" or the platform's own separator.
    if (dir.empty() || (dir.back() != '/' && dir.back() != separator))
        dir += separator;
    return dir;
}

std::string backupNameText(const std::string& dirWithSlash, const std::string& user,
                           std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return dirWithSlash + user + formatEnglishTime(kBackupDateFormat, local) + ".vrx";
}

// The user name becomes part of a file name; one read from a foreign file could otherwise
// point the copy outside the backup directory.
bool copyTo(const std::filesystem::path& from, const std::string& user, const std::string& to) {
    // The name check runs before any read, so a refused name costs no file access.
    if (!isValidName(user))
        return false;
    std::string bytes;
    // The whole file is read before writing; a failed read writes nothing.
    return readFileBytes(from, bytes) && writeFileAtomically(pathFromUtf8(to), bytes);
}

} // namespace

Result BackupPasswordFile(const std::filesystem::path& currentPath, const std::string& currentUser,
                          const IniFile& settings, const std::filesystem::path& defaultBackupDir,
                          std::time_t when) {
    // A path of under five characters counts as no open password file.
    if (currentPath.string().size() < 5)
        return Result::failed("Please open Vaultrix and sign in!", Result::Reason::NotSignedIn);
    const std::string dir = backupDirText(settings, defaultBackupDir);
    const std::string target = backupNameText(dir, currentUser, when);
    if (!copyTo(currentPath, currentUser, target))
        return Result::failed("failed to backup password file to " + dir + "!");
    return Result::success("Backup password file to " + target + " successfully!");
}

bool AutoBackupOnExit(const std::filesystem::path& currentPath, const std::string& currentUser,
                      const IniFile& settings, const std::filesystem::path& defaultBackupDir,
                      std::time_t when) {
    // Any other AutoBackup value, an empty user or an empty path means no copy is made.
    if (settings.getString("Setting", "AutoBackup", "1", 1) != "1" || currentUser.empty() ||
        currentPath.empty())
        return false;
    const std::string dir = backupDirText(settings, defaultBackupDir);
    return copyTo(currentPath, currentUser, backupNameText(dir, currentUser, when));
}

} // namespace vrx::store
