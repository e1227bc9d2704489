// Polls a condition of the desktop, which changes on its own time, for the X11 tests.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace vrx::test {

// True as soon as `condition` holds, checked every 10 ms for up to `ms` milliseconds.
inline bool waitFor(const std::function<bool()>& condition, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

} // namespace vrx::test
