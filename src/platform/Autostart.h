#pragma once

#include <filesystem>

namespace vrx {

// Launching the program when the user's session starts: one entry named "VRX" that points at
// the executable.
class Autostart {
public:
    virtual ~Autostart() = default;
    // Creates or replaces the entry; false when it could not be written.
    virtual bool enable(const std::filesystem::path& executable) = 0;
    // Removes the entry; a missing entry is no error. False when it could not be removed.
    virtual bool disable() = 0;
    virtual bool isEnabled() const = 0;
};

} // namespace vrx
