#include "common/AppPaths.h"

#include <cstdlib>
#include <unistd.h>

namespace vrx {

namespace fs = std::filesystem;

namespace {

fs::path envPath(const char* name) {
    const char* v = std::getenv(name);
    if (v == nullptr || *v == '\0')
        return {};
    fs::path p(v);
    return p.is_absolute() ? p : fs::path(); // relative XDG values are to be ignored
}

fs::path homeDir() {
    const auto h = envPath("HOME");
    return h.empty() ? fs::temp_directory_path() : h;
}

bool writableDir(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir, ec) && ::access(dir.c_str(), W_OK) == 0;
}

// An installed program (PREFIX/bin beside PREFIX/share/vaultrix) keeps its files in the
// user's places even when it may write to its own directory, as when root runs it.
bool installedLayout(const fs::path& exeDir) {
    std::error_code ec;
    return exeDir.filename() == "bin" &&
           fs::is_directory(exeDir.parent_path() / "share" / "vaultrix", ec);
}

fs::path privateRuntimeParent() {
    const auto runtime = envPath("XDG_RUNTIME_DIR");
    if (!runtime.empty())
        return runtime;
    // A directory of our own under the temporary directory; the Workspace code checks its
    // owner and mode before using it.
    return fs::temp_directory_path() / ("vaultrix-" + std::to_string(::getuid()));
}

} // namespace

fs::path currentExecutablePath() {
    std::error_code ec;
    auto p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : p;
}

AppPaths AppPaths::resolve(const fs::path& exePath, const std::string& home) {
    AppPaths p;
    p.exeDir = exePath.has_parent_path() ? exePath.parent_path() : fs::current_path();

    fs::path override = home.empty() ? envPath("VRX_HOME") : fs::absolute(home);
    if (!override.empty()) {
        p.settingsDir = override;
        p.dataDir = override;
        p.profileDir = override / "profile";
        p.autostartDir = override / "autostart";
        p.workspaceParent = override / "runtime";
        return p;
    }

    fs::path config = envPath("XDG_CONFIG_HOME");
    if (config.empty())
        config = homeDir() / ".config";
    fs::path data = envPath("XDG_DATA_HOME");
    if (data.empty())
        data = homeDir() / ".local" / "share";

    if (writableDir(p.exeDir) && !installedLayout(p.exeDir)) {
        p.settingsDir = p.exeDir;
        p.dataDir = p.exeDir;
    } else {
        p.settingsDir = config / "vaultrix";
        p.dataDir = data / "vaultrix";
    }
    p.profileDir = config / "vaultrix";
    p.autostartDir = config / "autostart";
    p.workspaceParent = privateRuntimeParent();
    return p;
}

} // namespace vrx
