#include "common/UserPlaces.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace vrx {

namespace fs = std::filesystem;

fs::path environmentPath(const char* name) {
    const char* v = std::getenv(name);
    if (v == nullptr || *v == '\0')
        return {};
    fs::path p(v);
    return p.is_absolute() ? p : fs::path(); // relative XDG values are to be ignored
}

bool writableDirectory(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir, ec) && ::access(dir.c_str(), W_OK) == 0;
}

fs::path currentExecutablePath() {
    std::error_code ec;
    auto p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : p;
}

UserPlaces UserPlaces::current() {
    fs::path home = environmentPath("HOME");
    if (home.empty())
        home = fs::temp_directory_path();
    fs::path config = environmentPath("XDG_CONFIG_HOME");
    if (config.empty())
        config = home / ".config";
    fs::path data = environmentPath("XDG_DATA_HOME");
    if (data.empty())
        data = home / ".local" / "share";
    UserPlaces p;
    p.config = config / "vaultrix";
    p.data = data / "vaultrix";
    p.autostart = config / "autostart";
    p.runtime = environmentPath("XDG_RUNTIME_DIR");
    // Else a directory of our own under the temporary directory; the Workspace code checks
    // its owner and mode before using it.
    if (p.runtime.empty())
        p.runtime = fs::temp_directory_path() / ("vaultrix-" + std::to_string(::getuid()));
    return p;
}

} // namespace vrx
