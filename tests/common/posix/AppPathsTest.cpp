/*
 * Tests how AppPaths places settings, profile, data, backups, the autostart entry and the
 * workspace on POSIX. A home override puts everything under one directory. Otherwise a writable
 * executable directory holds the settings and data, while the profile stays in the XDG config
 * directory. A non-writable or installed location uses the XDG config, data and runtime
 * directories. The tests change the process environment and leave it changed.
 */
#include "common/AppPaths.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(AppPaths, HomeOverridePutsEverythingInOnePlace) {
    const auto home = fs::temp_directory_path() / "vrx-paths-test";
    const auto p = vrx::AppPaths::resolve("/usr/bin/vaultrix", home.string());
    for (const auto& path : {p.settingsFile(), p.profileFile(), p.defaultPasswordDir(),
                             p.defaultBackupDir(), p.autostartFile(), p.workspaceDir()})
        EXPECT_EQ(path.string().rfind(home.string(), 0), 0u) << path;
    EXPECT_EQ(p.settingsFile().filename(), "setting.set");
    EXPECT_EQ(p.autostartFile().filename(), "VRX.desktop");
    EXPECT_EQ(p.workspaceDir().filename(), "Vrx");
}

// VRX_HOME is unset so no override comes from the environment, and the XDG variables are fixed so
// the expected paths are exact.
TEST(AppPaths, ReadOnlyExecutableDirUsesXdgDirs) {
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    ::setenv("XDG_DATA_HOME", "/dat", 1);
    ::setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
    ::unsetenv("VRX_HOME");
    // A directory that does not exist is not writable.
    const auto p = vrx::AppPaths::resolve("/nonexistent-vrx-dir/vaultrix");
    EXPECT_EQ(p.settingsFile(), fs::path("/cfg/vaultrix/setting.set"));
    EXPECT_EQ(p.defaultPasswordDir(), fs::path("/dat/vaultrix/Data"));
    EXPECT_EQ(p.profileFile(), fs::path("/cfg/vaultrix/Vaultrix.INI"));
    // The autostart entry goes in the config directory's autostart folder, not under vaultrix.
    EXPECT_EQ(p.autostartFile(), fs::path("/cfg/autostart/VRX.desktop"));
    EXPECT_EQ(p.workspaceDir(), fs::path("/run/user/1000/Vrx"));
    // Portable: a writable executable directory holds the settings and data.
    const auto exeDir = fs::temp_directory_path();
    // The temporary directory is writable, so the settings move beside the executable but the
    // profile does not.
    const auto q = vrx::AppPaths::resolve(exeDir / "vaultrix");
    EXPECT_EQ(q.settingsFile(), exeDir / "setting.set");
    EXPECT_EQ(q.profileFile(), fs::path("/cfg/vaultrix/Vaultrix.INI"));
}

TEST(AppPaths, InstalledProgramUsesXdgDirsEvenWhenItsDirIsWritable) {
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    ::setenv("XDG_DATA_HOME", "/dat", 1);
    ::unsetenv("VRX_HOME");
    // A writable prefix as root sees /usr: bin/ beside share/vaultrix/.
    const auto prefix = fs::temp_directory_path() / ("vrx-prefix-" + std::to_string(::getpid()));
    fs::create_directories(prefix / "bin");
    // Resolved before share/vaultrix exists, so bin/ counts as a writable build tree.
    const auto beside = vrx::AppPaths::resolve(prefix / "bin" / "vaultrix");
    fs::create_directories(prefix / "share" / "vaultrix");
    // Same executable path; share/vaultrix beside bin now marks it as installed.
    const auto installed = vrx::AppPaths::resolve(prefix / "bin" / "vaultrix");
    // Removed before the checks, which compare only the paths already returned.
    fs::remove_all(prefix);
    EXPECT_EQ(beside.settingsFile(), prefix / "bin" / "setting.set"); // a build tree's bin/
    EXPECT_EQ(installed.settingsFile(), fs::path("/cfg/vaultrix/setting.set"));
    EXPECT_EQ(installed.defaultBackupDir(), fs::path("/dat/vaultrix/Backup"));
}
