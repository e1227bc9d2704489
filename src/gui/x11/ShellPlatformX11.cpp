/*
 * Fills a ShellPlatform with X11 factories for hot keys, typing, clipboard clearing and autostart;
 * each lambda runs only when the caller invokes it.
 */
#include "gui/ShellPlatform.h"

#include "platform/SystemSleeper.h"
#include "platform/XdgAutostart.h"
#include "platform/x11/X11Clipboard.h"
#include "platform/x11/X11GlobalHotKeys.h"
#include "platform/x11/X11Platform.h"

namespace vrx::app {

namespace {

class X11Typing final : public TypingPlatform {
public:
    // The one X11Platform fills both first parts of KeyStrokePlatform, sleeper_ the third.
    autocomplete::KeyStrokePlatform platform() override { return {x11_, x11_, sleeper_}; }

private:
    platform::X11Platform x11_;
    platform::SystemSleeper sleeper_;
};

} // namespace

ShellPlatform ShellPlatform::native() {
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
    // Autostart is an XDG entry written at the file that AppPaths names.
    p.makeAutostart = [](const AppPaths& paths) -> std::unique_ptr<Autostart> {
        return std::make_unique<XdgAutostart>(paths.autostartFile());
    };
    return p;
}

} // namespace vrx::app
