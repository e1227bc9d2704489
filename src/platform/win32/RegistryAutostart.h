#pragma once

#include "platform/Autostart.h"

#include <string>

namespace vrx {

// Launching at sign-in on Windows: the string value "VRX" under the current user's
// Software\Microsoft\Windows\CurrentVersion\Run, holding the quoted executable path.
class RegistryAutostart final : public Autostart {
public:
    static constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    static constexpr const wchar_t* kValueName = L"VRX";

    bool enable(const std::filesystem::path& executable) override;
    bool disable() override;
    bool isEnabled() const override;

    // The value's data for an executable: the path in quotes, so that a path with blanks
    // cannot be read as a shorter program ("C:\Program.exe").
    static std::wstring command(const std::filesystem::path& executable);
};

} // namespace vrx
