#pragma once

#include "platform/GlobalHotKeys.h"

#include <memory>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace vrx::platform {

// Global hot keys on X11: passive key grabs on the root window, made on a connection of
// their own so that the events can be read without the toolkit's help.
//
// Each hot key is grabbed four times, also with Num Lock's modifier, Caps Lock and both,
// so that it works whatever lock is on. A grab held by another client fails with BadAccess;
// that hot key is then not registered. When the keyboard mapping changes (another layout),
// the keycode of the key may move, so everything is grabbed again.
class X11GlobalHotKeys final : public GlobalHotKeys {
public:
    // Opens its own connection to `displayName` (empty: $DISPLAY). Throws std::runtime_error
    // when the display cannot be opened.
    explicit X11GlobalHotKeys(const std::string& displayName = {});
    ~X11GlobalHotKeys() override; // releases every grab and closes the connection

    X11GlobalHotKeys(const X11GlobalHotKeys&) = delete;
    X11GlobalHotKeys& operator=(const X11GlobalHotKeys&) = delete;

    bool registerHotKey(int id, unsigned modifiers, unsigned virtualKey) override;
    void unregisterHotKey(int id) override;
    void unregisterAll() override;
    int eventFd() const override;
    std::vector<int> takePressed() override;

private:
    struct Registration {
        int id;
        unsigned modifiers; // kMod* bits
        unsigned virtualKey;
        unsigned keycode = 0; // where it is grabbed now; 0 when not grabbed
        unsigned xMods = 0;   // X modifier mask of `modifiers`
    };

    bool grab(Registration& reg);
    void ungrab(Registration& reg);
    void readModifierMasks();
    void regrabAll();

    Display* display_ = nullptr;
    unsigned long root_ = 0;
    unsigned numLockMask_ = 0;
    unsigned altMask_ = 0;
    unsigned superMask_ = 0;
    int xkbEventBase_ = -1;
    std::vector<Registration> registrations_;
};

} // namespace vrx::platform
