#pragma once

namespace vrx::platform {

// Plain blocking waits, behind an interface so that tests record them instead of sleeping.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void sleepMs(int milliseconds) = 0;
};

} // namespace vrx::platform
