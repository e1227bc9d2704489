// The scratch directory of a fuzz target.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace vrx::fuzz {

// A fresh private directory named prefix-XXXXXX, on a memory file system when there is one:
// every save syncs its file to disk. Aborts when none can be made.
inline std::filesystem::path makeScratchDir(const char* prefix) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                              ? fs::path("/dev/shm")
                              : fs::temp_directory_path();
    std::string tmpl = (base / (std::string(prefix) + "-XXXXXX")).string();
    if (!::mkdtemp(tmpl.data()))
        std::abort();
    return tmpl;
}

} // namespace vrx::fuzz
