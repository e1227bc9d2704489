#include "gui/ShellPlatform.h"

#include "platform/SystemSleeper.h"
#include "platform/x11/X11Clipboard.h"
#include "platform/x11/X11GlobalHotKeys.h"
#include "platform/x11/X11Platform.h"

namespace vrx::app {

namespace {

class X11Typing final : public TypingPlatform {
public:
    autocomplete::KeyStrokePlatform platform() override { return {x11_, x11_, sleeper_}; }

private:
    platform::X11Platform x11_;
    platform::SystemSleeper sleeper_;
};

} // namespace

ShellPlatform ShellPlatform::x11() {
    ShellPlatform p;
    p.makeHotKeys = []() -> std::unique_ptr<platform::GlobalHotKeys> {
        try {
            return std::make_unique<platform::X11GlobalHotKeys>();
        } catch (const std::exception&) {
            return nullptr; // no X display: the program runs without hot keys
        }
    };
    p.makeTyping = [] { return std::make_unique<X11Typing>(); };
    p.clearClipboard = [] { platform::clearX11Clipboard(); };
    return p;
}

ShellPlatform& ShellPlatform::current() {
    static ShellPlatform platform = x11();
    return platform;
}

} // namespace vrx::app
