#pragma once

#include "platform/Sleeper.h"

namespace vrx::platform {

// Sleeps the calling thread for real.
class SystemSleeper : public Sleeper {
public:
    void sleepMs(int milliseconds) override;
};

} // namespace vrx::platform
