// Exits 0 when this program can have both hot keys of Vaultrix (Super+A, Alt+A), 1 when
// another program holds one of them, 2 without a display.
#include "platform/x11/X11GlobalHotKeys.h"

#include <cstdio>

int main() {
    try {
        vrx::platform::X11GlobalHotKeys keys;
        const bool win = keys.registerHotKey(100, vrx::platform::GlobalHotKeys::kModWin, 'A');
        const bool alt = keys.registerHotKey(101, vrx::platform::GlobalHotKeys::kModAlt, 'A');
        std::printf("super+a %s, alt+a %s\n", win ? "free" : "held", alt ? "free" : "held");
        return win && alt ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
