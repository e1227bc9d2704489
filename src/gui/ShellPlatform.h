#pragma once

#include "platform/GlobalHotKeys.h"
#include "session/AutoFillFlow.h"

#include <functional>
#include <memory>

namespace vrx::app {

// Where the main window's shell gets its desktop services: the global hot keys and the
// keyboard and window system of each auto-fill. The X11 backend by default; tests put
// doubles here before they make a MainWindow.
struct ShellPlatform {
    // May return null (no desktop): then no hot key is registered.
    std::function<std::unique_ptr<platform::GlobalHotKeys>()> makeHotKeys;
    // May throw or return null (no desktop): then a hot key does nothing.
    TypingPlatformFactory makeTyping;
    // Empties the desktop's clipboard whoever holds it (the toolkit only gives up its own).
    std::function<void()> clearClipboard;

    static ShellPlatform& current();
    static ShellPlatform x11();
};

} // namespace vrx::app
