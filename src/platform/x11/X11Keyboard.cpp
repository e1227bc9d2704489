/*
 * Wraps one XKB keyboard description. reload reads the map and the current group, collects
 * keycodes without symbols as spares, and builds reverse maps from characters and keysyms to the
 * key and level that type them; findCharacter and findKeysym answer from these maps. Keys are sent
 * through XTest. Keysyms the layout lacks go through strokeRemapped, which writes them onto spare
 * keycodes listed in m_remapped until restoreRemapped empties those keycodes again, as the
 * destructor does. Every lookup uses the cached map, so reload must run again after a layout
 * change.
 */
#include "platform/x11/X11Keyboard.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace vrx::platform::x11 {

namespace {

// This range takes in every keysym from KP_Space up to KP_Equal, including the keypad digits.
bool isKeypad(KeySym keysym) {
    return keysym >= XK_KP_Space && keysym <= XK_KP_Equal;
}

void sleepMs(int ms) {
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

// Both extensions are checked before anything is read: XKB to read the layout, and XTest to send
// keys.
X11Keyboard::X11Keyboard(Display* display) : m_display(display) {
    int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(m_display, &opcode, &event, &error, &major, &minor))
        throw X11Unavailable("The X server has no keyboard extension (XKB).");
    int tEvent = 0, tError = 0, tMajor = 0, tMinor = 0;
    if (!XTestQueryExtension(m_display, &tEvent, &tError, &tMajor, &tMinor))
        throw X11Unavailable("The X server has no XTest extension; cannot send key strokes.");
    reload();
}

X11Keyboard::~X11Keyboard() {
    // With 0, the spare keycodes are emptied without waiting.
    restoreRemapped(0);
    if (m_xkb)
        XkbFreeKeyboard(m_xkb, 0, True);
}

void X11Keyboard::reload() {
    if (m_xkb)
        XkbFreeKeyboard(m_xkb, 0, True);
    // The previous description is freed above, before this one is fetched.
    m_xkb = XkbGetMap(m_display, XkbAllClientInfoMask, XkbUseCoreKbd);
    if (!m_xkb)
        throw X11Unavailable("Cannot read the keyboard map from the X server.");
    XkbStateRec state{};
    XkbGetState(m_display, XkbUseCoreKbd, &state);
    // The group picks which layout column keysymAt reads for every key.
    m_group = state.group;

    m_level3Keycode = 0;
    m_level3Mask = 0;
    m_shiftKeycode = 0;
    m_numLockMask = 0;
    m_spareKeycodes.clear();
    for (int kc = m_xkb->min_key_code; kc <= m_xkb->max_key_code; ++kc) {
        const auto code = static_cast<KeyCode>(kc);
        // Keycodes holding our own remapped keysyms stay in the spare list, so a reload during
        // typing neither loses them nor treats them as layout keys.
        const bool ours = std::any_of(m_remapped.begin(), m_remapped.end(),
                                      [code](const auto& r) { return r.second == code; });
        if (XkbKeyNumSyms(m_xkb, code) == 0 || ours) {
            // Keycodes are visited in ascending order, so inserting at the front leaves the
            // highest first.
            m_spareKeycodes.insert(m_spareKeycodes.begin(), code); // highest first
            continue;
        }
        const KeySym base = XkbKeySymEntry(m_xkb, code, 0, 0);
        const unsigned mods = m_xkb->map->modmap[code];
        // The first ISO_Level3_Shift key bound to a modifier supplies both the key to press and
        // the mask that level 3 needs.
        if (base == XK_ISO_Level3_Shift && mods && (!m_level3Keycode || !m_level3Mask)) {
            m_level3Keycode = code;
            m_level3Mask = mods;
        } else if (base == XK_Shift_L && !m_shiftKeycode) {
            m_shiftKeycode = code;
        } else if (base == XK_Num_Lock && mods) {
            m_numLockMask = mods;
        }
    }
    // Without Shift_L, Shift_R is used; if neither exists, this stays 0 and setLevelModifiers
    // presses no Shift.
    if (!m_shiftKeycode)
        m_shiftKeycode = XKeysymToKeycode(m_display, XK_Shift_R);

    // Reverse map of the current group: lowest level first, keypad keys only as a last
    // resort. Caps Lock is kept off while typing, so it is left out.
    m_characters.clear();
    m_keysyms.clear();
    // try_emplace keeps the first position found, so the loop order decides ties: non-keypad
    // before keypad, then the lower level first. For example, '1' at Base on the top row wins over
    // KP_1.
    for (bool keypadPass : {false, true}) {
        for (unsigned level = 0; level < 4; ++level) {
            // Levels 2 and 3 need AltGr, so they are skipped when the layout has no level-3 key.
            if ((level & 2u) && (!m_level3Mask || !m_level3Keycode))
                continue;
            // Keypad keys are looked up with Num Lock on, which typing then makes sure of.
            const unsigned mods = ((level & 1u) ? ShiftMask : 0u) |
                                  ((level & 2u) ? m_level3Mask : 0u) |
                                  (keypadPass ? m_numLockMask : 0u);
            for (int kc = m_xkb->min_key_code; kc <= m_xkb->max_key_code; ++kc) {
                const auto code = static_cast<KeyCode>(kc);
                // Spare keycodes are skipped, so keysyms this object remapped never enter the
                // tables.
                if (std::find(m_spareKeycodes.begin(), m_spareKeycodes.end(), code) !=
                    m_spareKeycodes.end())
                    continue;
                const KeySym ks = keysymAt(code, mods);
                if (ks == NoSymbol || isKeypad(ks) != keypadPass)
                    continue;
                const KeyPosition pos{code, static_cast<KeyLevel>(level), keypadPass};
                m_keysyms.try_emplace(ks, pos);
                // Dead keys have no character, so they never land here.
                const char32_t cp = xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(ks));
                // A cp of 0 means the keysym has no character.
                if (cp != 0)
                    m_characters.try_emplace(cp, pos);
            }
        }
    }
}

unsigned X11Keyboard::lockedNumLockMods() const {
    if (!m_numLockMask)
        return 0;
    XkbStateRec state{};
    XkbGetState(m_display, XkbUseCoreKbd, &state);
    return state.locked_mods & m_numLockMask;
}

KeySym X11Keyboard::keysymAt(KeyCode keycode, unsigned mods) const {
    unsigned consumed = 0;
    KeySym ks = NoSymbol;
    // XkbBuildCoreState packs the modifiers and the group into one state, so the lookup reads the
    // current group; a failed translation gives NoSymbol.
    if (!XkbTranslateKeyCode(m_xkb, keycode, XkbBuildCoreState(mods, m_group), &consumed, &ks))
        return NoSymbol;
    return ks;
}

std::optional<KeyPosition> X11Keyboard::findCharacter(char32_t codepoint) const {
    // Return's keysym converts to U+000D, so a newline is looked up as a carriage return.
    if (codepoint == U'\n')
        codepoint = U'\r';
    auto it = m_characters.find(codepoint);
    if (it == m_characters.end())
        return std::nullopt;
    return it->second;
}

std::optional<KeyPosition> X11Keyboard::findKeysym(KeySym keysym) const {
    auto it = m_keysyms.find(keysym);
    if (it == m_keysyms.end())
        return std::nullopt;
    return it->second;
}

KeySym X11Keyboard::keysymForCharacter(char32_t codepoint) {
    if (codepoint == U'\n' || codepoint == U'\r')
        return XK_Return;
    return xkb_utf32_to_keysym(static_cast<uint32_t>(codepoint));
}

void X11Keyboard::press(KeyCode keycode) {
    // CurrentTime means no delay, and XFlush sends the event at once instead of at the next read.
    XTestFakeKeyEvent(m_display, keycode, True, CurrentTime);
    XFlush(m_display);
}

void X11Keyboard::release(KeyCode keycode) {
    XTestFakeKeyEvent(m_display, keycode, False, CurrentTime);
    XFlush(m_display);
}

void X11Keyboard::setLevelModifiers(KeyLevel level, bool down) {
    const auto l = static_cast<unsigned>(level);
    // Shift goes down before level 3 and comes up after it, so the modifiers are released in
    // reverse order.
    if (down) {
        if ((l & 1u) && m_shiftKeycode)
            press(m_shiftKeycode);
        if ((l & 2u) && m_level3Keycode)
            press(m_level3Keycode);
    } else {
        if ((l & 2u) && m_level3Keycode)
            release(m_level3Keycode);
        if ((l & 1u) && m_shiftKeycode)
            release(m_shiftKeycode);
    }
}

bool X11Keyboard::strokeRemapped(KeySym keysym, int settleMs,
                                 const std::function<void()>& beforeReuse) {
    if (keysym == NoSymbol)
        return false;
    // A keysym already assigned keeps its keycode, so repeating it needs no map change and no
    // wait.
    KeyCode keycode = 0;
    for (const auto& [ks, kc] : m_remapped)
        if (ks == keysym)
            keycode = kc;
    // Takes the first spare not in use, which is the highest free keycode.
    if (!keycode) {
        for (KeyCode kc : m_spareKeycodes)
            if (std::none_of(m_remapped.begin(), m_remapped.end(),
                             [kc](const auto& r) { return r.second == kc; })) {
                keycode = kc;
                break;
            }
        if (!keycode) {
            if (m_remapped.empty())
                return false;
            // Reuse the oldest; its last key must have been handled first.
            keycode = m_remapped.front().second;
            m_remapped.erase(m_remapped.begin());
            if (beforeReuse)
                beforeReuse();
            sleepMs(settleMs);
        }
        // Both levels, so that a held Shift or the core rules for a lone keysym (which
        // pair an upper-case letter with its lower case) cannot change what is typed.
        KeySym syms[2] = {keysym, keysym};
        // One keycode, two keysyms per keycode: the base and the Shift level both get the keysym.
        XChangeKeyboardMapping(m_display, keycode, 2, syms, 1);
        // The server must hold the new map before the settle wait starts.
        XSync(m_display, False);
        m_remapped.emplace_back(keysym, keycode);
        sleepMs(settleMs);
    }
    press(keycode);
    release(keycode);
    // Makes the server handle both key events before returning.
    XSync(m_display, False);
    return true;
}

void X11Keyboard::restoreRemapped(int settleMs) {
    if (m_remapped.empty())
        return;
    // The first wait lets clients handle keys typed through these keycodes before the symbols go;
    // the second lets them read the emptied map.
    sleepMs(settleMs);
    KeySym none[2] = {NoSymbol, NoSymbol};
    for (const auto& r : m_remapped)
        XChangeKeyboardMapping(m_display, r.second, 2, none, 1);
    m_remapped.clear();
    XSync(m_display, False);
    sleepMs(settleMs);
}

std::vector<KeyCode> X11Keyboard::modifierKeysDown() const {
    char keys[32] = {};
    // Fills 32 bytes, one bit per keycode from 0 to 255. Keycode kc is bit kc % 8 of byte kc / 8;
    // for example, 50 is bit 2 of byte 6.
    XQueryKeymap(m_display, keys);
    std::vector<KeyCode> down;
    // A nonzero modmap entry marks a key bound to a modifier.
    for (int kc = m_xkb->min_key_code; kc <= m_xkb->max_key_code; ++kc)
        if ((keys[kc / 8] & (1 << (kc % 8))) && m_xkb->map->modmap[kc])
            down.push_back(static_cast<KeyCode>(kc));
    return down;
}

bool X11Keyboard::isDown(KeyCode keycode) const {
    char keys[32] = {};
    XQueryKeymap(m_display, keys);
    return keys[keycode / 8] & (1 << (keycode % 8));
}

bool X11Keyboard::capsLockOn() const {
    XkbStateRec state{};
    XkbGetState(m_display, XkbUseCoreKbd, &state);
    return state.locked_mods & LockMask;
}

bool X11Keyboard::numLockOn() const {
    return lockedNumLockMods() != 0;
}

bool X11Keyboard::scrollLockOn() const {
    Bool on = False;
    // Returns false when the server has no indicator named Scroll Lock.
    if (!XkbGetNamedIndicator(m_display, XInternAtom(m_display, "Scroll Lock", False), nullptr, &on,
                              nullptr, nullptr))
        return false;
    return on;
}

void X11Keyboard::setNumLock(bool on) {
    if (!m_numLockMask)
        return;
    // Only the bits in the first mask change, so the Num Lock bits are set to all on or all off.
    XkbLockModifiers(m_display, XkbUseCoreKbd, m_numLockMask, on ? m_numLockMask : 0);
    XFlush(m_display);
}

void X11Keyboard::setCapsLock(bool on) {
    XkbLockModifiers(m_display, XkbUseCoreKbd, LockMask, on ? LockMask : 0);
    XSync(m_display, False);
}

} // namespace vrx::platform::x11
