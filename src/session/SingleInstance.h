#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace vrx::app {

// Keeps a second copy of the program from running for the same user: an exclusive flock on
// {dir}/{name}.lock (on Windows a named mutex of the user's session). The lock goes with the
// process, also when it crashes, so no stale lock can keep the program from starting.
class SingleInstance {
public:
    SingleInstance(std::filesystem::path dir, std::string name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this is the first running copy (the lock is now held).
    bool acquire();

private:
    std::filesystem::path path_;
    std::intptr_t handle_ = -1; // a descriptor, or a Windows HANDLE
};

} // namespace vrx::app
