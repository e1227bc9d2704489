#pragma once

#include "common/AppPaths.h"
#include "platform/Autostart.h"
#include "platform/GlobalHotKeys.h"
#include "session/AutoFillFlow.h"

#include <functional>
#include <memory>

namespace vrx::app {

// Where the main window's shell gets its desktop services: the global hot keys and the
// keyboard and window system of each auto-fill, the clipboard, the start-up entry. The
// system's backend by default (the build picks X11 or Windows); tests put doubles here
// before they make a MainWindow.
struct ShellPlatform {
    // May return null (no desktop): then no hot key is registered.
    std::function<std::unique_ptr<platform::GlobalHotKeys>()> makeHotKeys;
    // May throw or return null (no desktop): then a hot key does nothing.
    TypingPlatformFactory makeTyping;
    // Empties the desktop's clipboard whoever holds it (the toolkit only gives up its own).
    std::function<void()> clearClipboard;
    // The entry that launches the program when the user signs in.
    std::function<std::unique_ptr<Autostart>(const AppPaths&)> makeAutostart;

    static ShellPlatform& current();
    // The backend of the system the program was built for.
    static ShellPlatform native();
};

} // namespace vrx::app
