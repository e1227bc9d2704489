#pragma once

#include <functional>
#include <vector>

namespace vrx::platform {

// System-wide hot keys of one window: a key with modifiers that reaches this program
// whichever window has the focus.
class GlobalHotKeys {
public:
    // Modifier bits, as the Windows hot-key registration numbers them.
    static constexpr unsigned kModAlt = 0x0001;
    static constexpr unsigned kModControl = 0x0002;
    static constexpr unsigned kModShift = 0x0004;
    static constexpr unsigned kModWin = 0x0008;

    virtual ~GlobalHotKeys() = default;

    // Registers `virtualKey` (a Windows virtual-key code: 'A'..'Z', '0'..'9') with the
    // modifier bits under `id`. False when the key cannot be had, e.g. another program
    // holds it; the id is then not registered.
    virtual bool registerHotKey(int id, unsigned modifiers, unsigned virtualKey) = 0;
    // Releases one registration; an unknown id is ignored.
    virtual void unregisterHotKey(int id) = 0;
    virtual void unregisterAll() = 0;

    // A descriptor that becomes readable when events may be waiting (-1 when there is none).
    virtual int eventFd() const = 0;
    // For a backend without a descriptor (Windows: the presses arrive through this thread's
    // message loop): `wake` is called on this thread whenever presses wait to be taken.
    virtual void setWakeUp(std::function<void()> wake) { static_cast<void>(wake); }
    // Reads every waiting event and returns the ids of the hot keys pressed, in order.
    virtual std::vector<int> takePressed() = 0;
};

} // namespace vrx::platform
