#pragma once

#include "platform/VirtualKey.h"

#include <cstdint>

namespace vrx::platform {

// The US keyboard layout with Windows' virtual-key codes and set-1 scan codes: the layout of
// the recording test double and of `vaultrix-cli keys parse`, so their answers do not depend
// on the machine's keyboard.
class UsKeyboardLayout {
public:
    // As Keyboard::keyScan: virtual key in the low byte, shift bits in the high byte, kNoKey
    // for characters the layout has no key for (everything outside printable ASCII apart from
    // '\b', '\t', '\r' and '\n', which is Ctrl+Return as on Windows).
    static std::int16_t keyScan(char32_t character);

    // As Keyboard::scanCode; 0 for keys without a scan code.
    static int scanCode(VirtualKey key);

    // The character a key types with or without Shift; 0 when it types none.
    static char32_t character(VirtualKey key, bool shift);
};

} // namespace vrx::platform
