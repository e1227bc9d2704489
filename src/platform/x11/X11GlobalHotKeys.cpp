/*
 * Turns key presses into hot-key ids through passive grabs on the root window, made on a
 * connection of its own. grab translates a Registration's key and kMod bits into a keycode and the
 * X masks found by readModifierMasks, then grabs each lock combination under a temporary error
 * handler. takePressed drains the connection's events and matches KeyPress events against the
 * registrations. After a mapping change, regrabAll releases everything and grabs it again with
 * freshly read masks.
 */
#include "platform/x11/X11GlobalHotKeys.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <stdexcept>

namespace vrx::platform {

namespace {

// A failed grab is reported asynchronously; this handler catches the error of our own
// connection while a grab is synchronised and passes everything else on.
Display* gTrapDisplay = nullptr;
// Error code of the first failure on gTrapDisplay since the trap was set; 0 while there is none.
int gTrappedError = 0;
XErrorHandler gPreviousHandler = nullptr;

int trapHandler(Display* display, XErrorEvent* event) {
    if (display == gTrapDisplay) {
        if (gTrappedError == 0)
            gTrappedError = event->error_code;
        return 0;
    }
    return gPreviousHandler != nullptr ? gPreviousHandler(display, event) : 0;
}

// The trap state lives in these globals, so a second trap built while one is alive would overwrite
// it.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display) {
        gTrapDisplay = display;
        gTrappedError = 0;
        gPreviousHandler = XSetErrorHandler(trapHandler);
    }
    ~ErrorTrap() {
        XSetErrorHandler(gPreviousHandler);
        gTrapDisplay = nullptr;
    }
    // Waits until the server has answered everything sent so far.
    int sync(Display* display) {
        XSync(display, False);
        return gTrappedError;
    }
};

// For example, 'C' gives XK_a + 2, i.e. XK_c, the lower-case keysym a letter key carries at its
// base level. Any key other than a letter or digit gives NoSymbol, and grab then refuses it.
KeySym keysymOfVirtualKey(unsigned vk) {
    if (vk >= 'A' && vk <= 'Z')
        return XK_a + (vk - 'A');
    if (vk >= '0' && vk <= '9')
        return XK_0 + (vk - '0');
    return NoSymbol;
}

// LockMask is left out, so Caps Lock never affects matching.
constexpr unsigned kRelevantMods =
    ShiftMask | ControlMask | Mod1Mask | Mod2Mask | Mod3Mask | Mod4Mask | Mod5Mask;

} // namespace

X11GlobalHotKeys::X11GlobalHotKeys(const std::string& displayName) {
    display_ = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (display_ == nullptr)
        throw std::runtime_error("cannot open the X display");
    root_ = DefaultRootWindow(display_);
    int opcode = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (XkbQueryExtension(display_, &opcode, &xkbEventBase_, &errorBase, &major, &minor)) {
        // A layout switch arrives as XKB notifications rather than a core MappingNotify.
        XkbSelectEvents(display_, XkbUseCoreKbd, XkbNewKeyboardNotifyMask | XkbMapNotifyMask,
                        XkbNewKeyboardNotifyMask | XkbMapNotifyMask);
    } else {
        // -1 never equals an event type, so takePressed ignores XKB when the extension is missing.
        xkbEventBase_ = -1;
    }
    readModifierMasks();
}

X11GlobalHotKeys::~X11GlobalHotKeys() {
    unregisterAll();
    XCloseDisplay(display_);
}

void X11GlobalHotKeys::readModifierMasks() {
    numLockMask_ = altMask_ = superMask_ = 0;
    XModifierKeymap* map = XGetModifierMapping(display_);
    if (map != nullptr) {
        // The map holds 8 rows (Shift, Lock, Control, Mod1..Mod5) of max_keypermod keycodes each.
        // A row's index is the bit number of its mask; for example, Alt_L in row 3 adds 1<<3,
        // which is Mod1Mask.
        for (int mod = 0; mod < 8; ++mod) {
            for (int k = 0; k < map->max_keypermod; ++k) {
                const KeyCode code = map->modifiermap[mod * map->max_keypermod + k];
                if (code == 0)
                    continue;
                const KeySym sym = XkbKeycodeToKeysym(display_, code, 0, 0);
                const unsigned mask = 1u << mod;
                if (sym == XK_Num_Lock)
                    numLockMask_ |= mask;
                else if (sym == XK_Alt_L || sym == XK_Alt_R || sym == XK_Meta_L)
                    altMask_ |= mask;
                else if (sym == XK_Super_L || sym == XK_Super_R)
                    superMask_ |= mask;
            }
        }
        XFreeModifiermap(map);
    }
    // Only real modifiers count; Shift, Lock and Control never stand for these keys.
    altMask_ &= Mod1Mask | Mod2Mask | Mod3Mask | Mod4Mask | Mod5Mask;
    superMask_ &= Mod1Mask | Mod2Mask | Mod3Mask | Mod4Mask | Mod5Mask;
    if (altMask_ == 0)
        altMask_ = Mod1Mask;
    if (superMask_ == 0)
        superMask_ = Mod4Mask;
    if (numLockMask_ == 0)
        numLockMask_ = Mod2Mask;
}

bool X11GlobalHotKeys::grab(Registration& reg) {
    const KeySym sym = keysymOfVirtualKey(reg.virtualKey);
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display_, sym);
    if (code == 0)
        return false;
    unsigned mods = 0;
    if (reg.modifiers & kModAlt)
        mods |= altMask_;
    if (reg.modifiers & kModWin)
        mods |= superMask_;
    if (reg.modifiers & kModControl)
        mods |= ControlMask;
    if (reg.modifiers & kModShift)
        mods |= ShiftMask;
    reg.keycode = code;
    reg.xMods = mods;

    ErrorTrap trap(display_);
    // Each grab covers one lock state. For example, Ctrl+Alt with Num Lock on Mod2 grabs
    // Control|Mod1 alone, plus LockMask, plus Mod2Mask, and plus both.
    for (unsigned extra : {0u, unsigned(LockMask), numLockMask_, LockMask | numLockMask_})
        XGrabKey(display_, code, mods | extra, root_, True, GrabModeAsync, GrabModeAsync);
    // XSync makes the server answer all four XGrabKey requests, so a BadAccess has reached
    // trapHandler before the check.
    if (trap.sync(display_) != 0) {
        // Another client holds one of the combinations: give back those we did get.
        ungrab(reg);
        // The second sync lets the ungrab requests finish while the trap is still installed,
        // before the destructor restores the previous handler.
        trap.sync(display_);
        return false;
    }
    return true;
}

void X11GlobalHotKeys::ungrab(Registration& reg) {
    // keycode 0 marks a registration that holds no grabs, so ungrabbing it twice sends nothing.
    if (reg.keycode == 0)
        return;
    // This uses the masks the grab was made with, which is why regrabAll ungrabs before it reads
    // new masks.
    for (unsigned extra : {0u, unsigned(LockMask), numLockMask_, LockMask | numLockMask_})
        XUngrabKey(display_, reg.keycode, reg.xMods | extra, root_);
    reg.keycode = 0;
}

bool X11GlobalHotKeys::registerHotKey(int id, unsigned modifiers, unsigned virtualKey) {
    // Registering an id again replaces its earlier key; if the new grab fails, the id ends up
    // unregistered.
    unregisterHotKey(id);
    Registration reg{id, modifiers, virtualKey};
    if (!grab(reg))
        return false;
    registrations_.push_back(reg);
    return true;
}

void X11GlobalHotKeys::unregisterHotKey(int id) {
    auto it = std::find_if(registrations_.begin(), registrations_.end(),
                           [id](const Registration& r) { return r.id == id; });
    if (it == registrations_.end())
        return;
    ungrab(*it);
    registrations_.erase(it);
    XSync(display_, False);
}

void X11GlobalHotKeys::unregisterAll() {
    for (auto& reg : registrations_)
        ungrab(reg);
    registrations_.clear();
    XSync(display_, False);
}

void X11GlobalHotKeys::regrabAll() {
    for (auto& reg : registrations_)
        ungrab(reg);
    // Masks are read again only after every ungrab, since ungrab needs the old numLockMask_. grab
    // then looks up each keycode in the new mapping.
    readModifierMasks();
    // A key that moved onto a combination another client holds is lost, as at start-up.
    std::erase_if(registrations_, [this](Registration& reg) { return !grab(reg); });
}

// The connection's socket, for poll or select; when it becomes readable, call takePressed.
int X11GlobalHotKeys::eventFd() const {
    return ConnectionNumber(display_);
}

std::vector<int> X11GlobalHotKeys::takePressed() {
    std::vector<int> pressed;
    bool remapped = false;
    // XPending also reads whatever has arrived on the socket, so this loop drains every queued
    // event without blocking.
    while (XPending(display_) > 0) {
        XEvent ev;
        XNextEvent(display_, &ev);
        if (ev.type == KeyPress) {
            // Lock and Num Lock bits are dropped from both sides. For example, Ctrl+Alt with Caps
            // and Num Lock on gives Control|Lock|Mod1|Mod2, which reduces to Control|Mod1 and
            // matches xMods Control|Mod1.
            const unsigned state = ev.xkey.state & kRelevantMods & ~numLockMask_;
            for (const auto& reg : registrations_) {
                if (reg.keycode == ev.xkey.keycode && (reg.xMods & ~numLockMask_) == state) {
                    pressed.push_back(reg.id);
                    break;
                }
            }
        } else if (ev.type == MappingNotify) {
            // Refreshes Xlib's cached mapping, so the regrab's XKeysymToKeycode sees the new
            // keycodes.
            XRefreshKeyboardMapping(&ev.xmapping);
            remapped = true;
        } else if (xkbEventBase_ >= 0 && ev.type == xkbEventBase_) {
            remapped = true;
        }
    }
    // Regrabbing once after the loop handles a burst of mapping events in a single pass.
    if (remapped)
        regrabAll();
    return pressed;
}

} // namespace vrx::platform
