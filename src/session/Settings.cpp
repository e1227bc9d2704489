/*
 * Reads and writes the options of the "Setting" section through an IniFile, each call going to the
 * file anew with its own default. The clipboard and auto-lock writers clamp to the same ranges as
 * their readers, so what is written is what is read back. createWithDefaultsIfMissing seeds a
 * missing file on the first start.
 */
#include "session/Settings.h"

#include <algorithm>

namespace vrx::app {

namespace fs = std::filesystem;

Settings::Settings(fs::path file, fs::path defaultPasswordDir, fs::path defaultBackupDir)
    : ini_(std::move(file)), defaultPasswordDir_(std::move(defaultPasswordDir)),
      defaultBackupDir_(std::move(defaultBackupDir)) {}

bool Settings::createWithDefaultsIfMissing() {
    std::error_code ec;
    // An error while checking is treated like an existing file, so defaults never replace a file
    // that might be there.
    if (fs::exists(file(), ec) || ec)
        return false;
    // Errors in creating the directories are ignored; only the save below decides the result.
    if (file().has_parent_path())
        fs::create_directories(file().parent_path(), ec);
    fs::create_directories(defaultPasswordDir_, ec);
    fs::create_directories(defaultBackupDir_, ec);
    // Written in one go so that a half-written first start cannot be mistaken for a
    // configured file at the next start.
    IniText ini;
    // ShowHint is not written, so it reads as "0" and the hint is shown.
    for (const char* key : {"AutoBackup", "LoadFile", "ClearClip", "Startup"})
        ini.writeString(kSection, key, "1");
    ini.writeString(kSection, "PasswordPath", defaultPasswordDir_.string());
    ini.writeString(kSection, "BackupPath", defaultBackupDir_.string());
    return ini_.save(ini);
}

bool Settings::flag(const char* key, const char* defaultValue) const {
    return ini_.getString(kSection, key, defaultValue, 1) == "1";
}

bool Settings::hintSuppressed() const {
    return flag("ShowHint", "0");
}

std::string Settings::passwordPath() const {
    return ini_.getString(kSection, "PasswordPath", defaultPasswordDir_.string(), kMaxPathLength);
}

std::string Settings::backupPath() const {
    return ini_.getString(kSection, "BackupPath", defaultBackupDir_.string(), kMaxPathLength);
}

std::string Settings::exitBackupPath() const {
    // The default is empty, unlike backupPath, so a missing key can be told apart from a set one.
    return ini_.getString(kSection, "BackupPath", "", kMaxPathLength);
}

int Settings::userLength() const {
    return ini_.getInt(kSection, "UserLength", 5);
}

int Settings::clipboardSeconds() const {
    // A stored 0 reads as 1, and a stored 900 reads as 600.
    const int s = ini_.getInt(kSection, "ClipboardSeconds", kDefaultClipboardSeconds);
    // Never "keep forever": a hand-edited 0 or less still clears.
    return std::clamp(s, 1, kMaxClipboardSeconds);
}

int Settings::autoLockMinutes() const {
    // Negative values read as 0, which means off.
    return std::clamp(ini_.getInt(kSection, "AutoLockMinutes", 0), 0, kMaxAutoLockMinutes);
}

bool Settings::setClipboardSeconds(int seconds) {
    // Clamped before writing, so 0 is written as 1.
    return ini_.writeInt(kSection, "ClipboardSeconds",
                         std::clamp(seconds, 1, kMaxClipboardSeconds));
}

bool Settings::setAutoLockMinutes(int minutes) {
    return ini_.writeInt(kSection, "AutoLockMinutes", std::clamp(minutes, 0, kMaxAutoLockMinutes));
}

bool Settings::setFlag(const char* key, bool on) {
    // Only "1" reads as on, so writing "0" turns off a flag whose missing key would count as on.
    return ini_.writeString(kSection, key, on ? "1" : "0");
}

bool Settings::setPath(const char* key, const std::string& dir) {
    // A line break would end the value early and turn the rest into a line of its own.
    if (dir.find_first_of("\r\n") != std::string::npos)
        return false;
    return ini_.writeString(kSection, key, dir);
}

bool Settings::setPasswordPath(const std::string& dir) {
    return setPath("PasswordPath", dir);
}

bool Settings::setBackupPath(const std::string& dir) {
    return setPath("BackupPath", dir);
}

bool Settings::setUserLength(int count) {
    // Written as given, without the clamping that the clipboard and auto-lock writers apply.
    return ini_.writeInt(kSection, "UserLength", count);
}

} // namespace vrx::app
