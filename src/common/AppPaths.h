#pragma once

#include <filesystem>
#include <string>

namespace vrx {

// Where Vaultrix keeps its files on this machine.
//
// Portable use: when the executable's directory is writable and not an installed program's
// (PREFIX/bin beside PREFIX/share/vaultrix), `setting.set`, "Data" and "Backup" live beside
// the executable. Otherwise they go to $XDG_CONFIG_HOME/vaultrix and
// $XDG_DATA_HOME/vaultrix. The user list (Vaultrix.INI) is always per user in
// $XDG_CONFIG_HOME/vaultrix. The Workspace lives in a private per-user directory.
//
// VRX_HOME (or resolve()'s `home` argument, e.g. from --home) points everything at one
// directory, so tests never touch the real home.
struct AppPaths {
    std::filesystem::path exeDir;          // directory of the running executable
    std::filesystem::path settingsDir;     // holds setting.set
    std::filesystem::path dataDir;         // holds Data/ and Backup/
    std::filesystem::path profileDir;      // holds Vaultrix.INI
    std::filesystem::path autostartDir;    // XDG autostart folder
    std::filesystem::path workspaceParent; // private per-user parent of the Workspace

    std::filesystem::path settingsFile() const { return settingsDir / "setting.set"; }
    std::filesystem::path profileFile() const { return profileDir / "Vaultrix.INI"; }
    std::filesystem::path defaultPasswordDir() const { return dataDir / "Data"; }
    std::filesystem::path defaultBackupDir() const { return dataDir / "Backup"; }
    std::filesystem::path autostartFile() const { return autostartDir / "VRX.desktop"; }
    // The Workspace directory itself ("Vrx" inside the private parent).
    std::filesystem::path workspaceDir() const { return workspaceParent / "Vrx"; }

    // exePath: the running executable (see currentExecutablePath). home: overrides VRX_HOME.
    static AppPaths resolve(const std::filesystem::path& exePath, const std::string& home = {});
};

// The running executable (see UserPlaces.h).
std::filesystem::path currentExecutablePath();

} // namespace vrx
