#pragma once

#include <filesystem>

namespace vrx {

// The places this system gives a user's programs, for AppPaths.
struct UserPlaces {
    std::filesystem::path config;    // settings and the user list
    std::filesystem::path data;      // password files and backups
    std::filesystem::path autostart; // the XDG autostart folder (unused on Windows)
    std::filesystem::path runtime;   // private parent of the Workspace

    // Linux: $XDG_CONFIG_HOME/vaultrix, $XDG_DATA_HOME/vaultrix, $XDG_CONFIG_HOME/autostart,
    // $XDG_RUNTIME_DIR (else a per-user directory under the temporary directory).
    // Windows: %APPDATA%\Vaultrix for the first two, %LOCALAPPDATA%\Vaultrix for the last.
    static UserPlaces current();
};

// The absolute path in the environment variable `name`; empty when unset, empty or relative.
std::filesystem::path environmentPath(const char* name);

// Whether this user may create files in the directory `dir`.
bool writableDirectory(const std::filesystem::path& dir);

// The running executable, resolved.
std::filesystem::path currentExecutablePath();

} // namespace vrx
