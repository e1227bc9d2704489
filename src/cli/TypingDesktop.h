#pragma once

#include "platform/Keyboard.h"
#include "platform/WindowSystem.h"

#include <memory>
#include <string>

namespace vrx::cli {

// What `keys type` types into: this system's keyboard and windows, for one typing run.
class TypingDesktop {
public:
    virtual ~TypingDesktop() = default;
    virtual platform::Keyboard& keyboard() = 0;
    virtual platform::WindowSystem& windows() = 0;
    // Lets go of what the run still holds, as the backend's own end of a typing run.
    virtual void endTyping() = 0;
};

// A backend that is both the keyboard and the window system (each system has one).
template <class Backend> class BackendDesktop final : public TypingDesktop {
public:
    platform::Keyboard& keyboard() override { return backend_; }
    platform::WindowSystem& windows() override { return backend_; }
    void endTyping() override { backend_.endTyping(); }

private:
    Backend backend_;
};

// This system's desktop; nullptr with the reason in `why` when there is none to type into.
std::unique_ptr<TypingDesktop> openTypingDesktop(std::string& why);

} // namespace vrx::cli
