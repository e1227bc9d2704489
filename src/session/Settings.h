#pragma once

#include "common/AppPaths.h"
#include "common/IniFile.h"

#include <filesystem>
#include <string>

namespace vrx::app {

// The options of `setting.set`, section "Setting".
//
// Nothing is cached: every reader reads the file again and gives its own default for a
// missing key (or a missing file). Flags are read with room for one character, so "10" reads
// as "1" and "yes" counts as off; paths are read up to 259 characters.
//
// The log-in keys ("Last Login User", "Success Login List", "Fail User Login") live in the
// same file but belong to the log-in bookkeeping.
class Settings {
public:
    static constexpr const char* kSection = "Setting";
    static constexpr std::size_t kMaxPathLength = 259;

    // file: setting.set; the default directories are used by readers of the two paths and by
    // the first-start writer.
    Settings(std::filesystem::path file, std::filesystem::path defaultPasswordDir,
             std::filesystem::path defaultBackupDir);
    explicit Settings(const AppPaths& paths)
        : Settings(paths.settingsFile(), paths.defaultPasswordDir(), paths.defaultBackupDir()) {}

    // First start, called once at start-up: when setting.set does not exist, creates it with
    // exactly "AutoBackup", "LoadFile", "ClearClip", "Startup" (all "1"), "PasswordPath" and
    // "BackupPath" (the default directories, which are created; failures there are ignored).
    // An existing file is left as it is. True when the file was created now.
    bool createWithDefaultsIfMissing();

    // Flags: true when the value's first character is "1"; a missing key counts as on.
    bool autoBackup() const { return flag("AutoBackup"); }
    bool loadFile() const { return flag("LoadFile"); }
    bool clearClip() const { return flag("ClearClip"); }
    bool startup() const { return flag("Startup"); }
    // "ShowHint": "1" means the hint before going to the notification area is not shown.
    // Missing counts as "0".
    bool hintSuppressed() const;

    // Directory for new password files (default: the Data directory).
    std::string passwordPath() const;
    // Directory of backups as the Work Folder page and the manual backup read it (default:
    // the Backup directory).
    std::string backupPath() const;
    // The same key as the exit backup reads it: empty when missing.
    std::string exitBackupPath() const;
    // Names the user list keeps (default 5), as stored; the page clamps it to 1..10.
    int userLength() const;
    // Seconds a password or user name copied by the program stays on the clipboard
    // ("ClipboardSeconds", default 10), within 1..kMaxClipboardSeconds.
    static constexpr int kDefaultClipboardSeconds = 10;
    static constexpr int kMaxClipboardSeconds = 600;
    int clipboardSeconds() const;
    // Idle minutes after which the program locks itself ("AutoLockMinutes"); 0, the default,
    // is off. Within 0..kMaxAutoLockMinutes.
    static constexpr int kMaxAutoLockMinutes = 1440;
    int autoLockMinutes() const;

    // Writers return false when the file could not be written (or a path holds a line
    // break); the file then stays as it was.
    bool setFlag(const char* key, bool on);
    bool setAutoBackup(bool on) { return setFlag("AutoBackup", on); }
    bool setLoadFile(bool on) { return setFlag("LoadFile", on); }
    bool setClearClip(bool on) { return setFlag("ClearClip", on); }
    bool setStartup(bool on) { return setFlag("Startup", on); }
    bool setHintSuppressed(bool suppressed) { return setFlag("ShowHint", suppressed); }
    bool setPasswordPath(const std::string& dir);
    bool setBackupPath(const std::string& dir);
    bool setUserLength(int count);
    bool setClipboardSeconds(int seconds);
    bool setAutoLockMinutes(int minutes);

    const std::filesystem::path& file() const { return ini_.path(); }

private:
    bool flag(const char* key, const char* defaultValue = "1") const;
    bool setPath(const char* key, const std::string& dir);

    IniFile ini_;
    std::filesystem::path defaultPasswordDir_;
    std::filesystem::path defaultBackupDir_;
};

} // namespace vrx::app
