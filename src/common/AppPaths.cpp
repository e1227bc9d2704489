#include "common/AppPaths.h"

#include "common/FileSystem.h"
#include "common/UserPlaces.h"

namespace vrx {

namespace fs = std::filesystem;

namespace {

// An installed program (PREFIX/bin beside PREFIX/share/vaultrix) keeps its files in the
// user's places even when it may write to its own directory, as when root runs it.
bool installedLayout(const fs::path& exeDir) {
    std::error_code ec;
    return exeDir.filename() == "bin" &&
           fs::is_directory(exeDir.parent_path() / "share" / "vaultrix", ec);
}

} // namespace

AppPaths AppPaths::resolve(const fs::path& exePath, const std::string& home) {
    AppPaths p;
    p.exeDir = exePath.has_parent_path() ? exePath.parent_path() : fs::current_path();

    fs::path override =
        home.empty() ? environmentPath("VRX_HOME") : fs::absolute(pathFromUtf8(home));
    if (!override.empty()) {
        p.settingsDir = override;
        p.dataDir = override;
        p.profileDir = override / "profile";
        p.autostartDir = override / "autostart";
        p.workspaceParent = override / "runtime";
        return p;
    }

    const UserPlaces user = UserPlaces::current();
    if (writableDirectory(p.exeDir) && !installedLayout(p.exeDir)) {
        p.settingsDir = p.exeDir;
        p.dataDir = p.exeDir;
    } else {
        p.settingsDir = user.config;
        p.dataDir = user.data;
    }
    p.profileDir = user.config;
    p.autostartDir = user.autostart;
    p.workspaceParent = user.runtime;
    return p;
}

} // namespace vrx
