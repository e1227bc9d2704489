#pragma once

#include "platform/Autostart.h"

#include <string>

namespace vrx {

// The freedesktop.org autostart entry: a desktop file (normally
// $XDG_CONFIG_HOME/autostart/VRX.desktop, see AppPaths::autostartFile) whose Exec line starts
// the executable.
class XdgAutostart final : public Autostart {
public:
    explicit XdgAutostart(std::filesystem::path desktopFile) : file_(std::move(desktopFile)) {}

    // Writes the file atomically, creating the autostart directory when needed. A path with a
    // line break cannot be expressed in a desktop file and is refused.
    bool enable(const std::filesystem::path& executable) override;
    bool disable() override;
    bool isEnabled() const override;

    // The desktop file's text for an executable; empty when it cannot be expressed.
    static std::string desktopEntry(const std::filesystem::path& executable);

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

} // namespace vrx
