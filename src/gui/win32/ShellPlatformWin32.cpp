/*
 * Fills a ShellPlatform with Windows factories for hot keys, typing, clipboard clearing and
 * autostart; each lambda runs only when the caller invokes it.
 */
#include "gui/ShellPlatform.h"

#include "platform/SystemSleeper.h"
#include "platform/win32/RegistryAutostart.h"
#include "platform/win32/Win32Clipboard.h"
#include "platform/win32/Win32GlobalHotKeys.h"
#include "platform/win32/Win32Platform.h"

namespace vrx::app {

namespace {

class Win32Typing final : public TypingPlatform {
public:
    // The one Win32Platform fills both first parts of KeyStrokePlatform, sleeper_ the third.
    autocomplete::KeyStrokePlatform platform() override { return {win32_, win32_, sleeper_}; }

private:
    platform::Win32Platform win32_;
    platform::SystemSleeper sleeper_;
};

} // namespace

ShellPlatform ShellPlatform::native() {
    ShellPlatform p;
    p.makeHotKeys = []() -> std::unique_ptr<platform::GlobalHotKeys> {
        try {
            return std::make_unique<platform::Win32GlobalHotKeys>();
        } catch (const std::exception&) {
            return nullptr; // no window for the hot keys: the program runs without them
        }
    };
    p.makeTyping = [] { return std::make_unique<Win32Typing>(); };
    p.clearClipboard = [] { platform::clearWin32Clipboard(); };
    // The registry entry needs no file, so the paths are unused.
    p.makeAutostart = [](const AppPaths&) -> std::unique_ptr<Autostart> {
        return std::make_unique<RegistryAutostart>();
    };
    return p;
}

} // namespace vrx::app
