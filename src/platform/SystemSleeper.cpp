/*
 * Blocks the calling thread for the given milliseconds; zero or negative values return at once.
 */
#include "platform/SystemSleeper.h"

#include <chrono>
#include <thread>

namespace vrx::platform {

void SystemSleeper::sleepMs(int milliseconds) {
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace vrx::platform
