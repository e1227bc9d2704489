/*
 * Finds per-user places on Windows: config, data and autostart under the roaming application-data
 * folder, and runtime under the local one.
 */
#include "common/UserPlaces.h"

#include "common/win32/Win32Handles.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace vrx {

namespace fs = std::filesystem;

fs::path environmentPath(const char* name) {
    // The wide environment: getenv gives the ANSI code page's form of the value.
    const std::wstring wide(name, name + std::char_traits<char>::length(name));
    const wchar_t* v = ::_wgetenv(wide.c_str());
    if (v == nullptr || *v == L'\0')
        return {};
    fs::path p(v);
    // A relative value gives an empty path, so the caller's fallback is used.
    return p.is_absolute() ? p : fs::path();
}

bool writableDirectory(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return false;
    // Access lists decide, and only trying tells: a probe file that goes when closed.
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Names look like .vrx-probe-1234-0, built from the process id and the attempt. Only a
        // name clash moves on to the next attempt.
        const fs::path probe = dir / (L".vrx-probe-" + std::to_wstring(::GetCurrentProcessId()) +
                                      L"-" + std::to_wstring(attempt));
        win32::UniqueHandle h(::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                                            nullptr));
        if (h)
            return true;
        if (::GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    return false;
}

fs::path currentExecutablePath() {
    // Starts at MAX_PATH and doubles while the result fills the whole buffer.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return {};
        // A result as long as the buffer means the name was truncated.
        if (n < buffer.size()) {
            buffer.resize(n);
            return fs::path(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

UserPlaces UserPlaces::current() {
    fs::path roaming = environmentPath("APPDATA");
    fs::path local = environmentPath("LOCALAPPDATA");
    // Without APPDATA everything goes under the temp directory; without LOCALAPPDATA, runtime goes
    // under the roaming folder.
    if (roaming.empty())
        roaming = fs::temp_directory_path();
    if (local.empty())
        local = roaming;
    UserPlaces p;
    p.config = roaming / L"Vaultrix";
    // Config and data share one folder.
    p.data = p.config;
    p.autostart = p.config / L"autostart";
    p.runtime = local / L"Vaultrix";
    return p;
}

} // namespace vrx
