#include "platform/x11/X11Platform.h"

#include "platform/x11/X11VirtualKeys.h"

#include <X11/keysym.h>

#include <cstdio>
#include <stdexcept>

namespace vrx::platform {

using x11::KeyLevel;

namespace {

// Digits and punctuation by their place on the keyboard (evdev keycodes), the way Windows
// names the keys of a US keyboard. Letters are named by what the layout types instead.
struct PositionKey {
    KeyCode keycode;
    VirtualKey vk;
};
constexpr PositionKey kPositions[] = {
    {10, '1'},          {11, '2'},         {12, '3'},      {13, '4'},          {14, '5'},
    {15, '6'},          {16, '7'},         {17, '8'},      {18, '9'},          {19, '0'},
    {20, vk::OemMinus}, {21, vk::OemPlus}, {34, vk::Oem4}, {35, vk::Oem6},     {47, vk::Oem1},
    {48, vk::Oem7},     {49, vk::Oem3},    {51, vk::Oem5}, {59, vk::OemComma}, {60, vk::OemPeriod},
    {61, vk::Oem2},     {94, vk::Oem102},
};

bool isLetterOrDigitVk(int vk) {
    return (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z');
}

} // namespace

X11Platform::X11Platform(const std::string& displayName)
    : m_display(displayName), m_keyboard(m_display.get()), m_windows(m_display) {
    loadVirtualKeys();
}

X11Platform::~X11Platform() {
    try {
        endTyping();
    } catch (...) {
        // Nothing more can be done for a connection that broke.
    }
}

void X11Platform::loadVirtualKeys() {
    m_vkKeycode.fill(0);
    m_keycodeVk.fill(0);
    m_vkLevel.fill(KeyLevel::Base);
    m_vkNumLock.fill(false);
    auto assign = [this](int vk, KeyCode keycode, KeyLevel level, bool uniqueKey,
                         bool numLock = false) {
        if (!keycode || m_vkKeycode[vk] || (uniqueKey && m_keycodeVk[keycode]))
            return;
        m_vkKeycode[vk] = keycode;
        m_vkLevel[vk] = level;
        m_vkNumLock[vk] = numLock;
        if (!m_keycodeVk[keycode])
            m_keycodeVk[keycode] = static_cast<VirtualKey>(vk);
    };
    for (char32_t c = U'a'; c <= U'z'; ++c)
        if (auto pos = m_keyboard.findCharacter(c); pos && pos->level == KeyLevel::Base)
            assign(static_cast<int>('A' + (c - U'a')), pos->keycode, KeyLevel::Base, true);
    for (const auto& p : kPositions)
        assign(p.vk, p.keycode, KeyLevel::Base, true);
    for (int vk = 1; vk < 256; ++vk) {
        if (isLetterOrDigitVk(vk))
            continue;
        const KeySym ks = x11::keysymForVirtualKey(static_cast<VirtualKey>(vk));
        if (ks == NoSymbol)
            continue;
        if (auto pos = m_keyboard.findKeysym(ks))
            assign(vk, pos->keycode, pos->level, false, pos->numLock);
    }
}

void X11Platform::press(KeyCode keycode) {
    m_keyboard.press(keycode);
    m_down.insert(keycode);
}

void X11Platform::release(KeyCode keycode) {
    m_keyboard.release(keycode);
    m_down.erase(keycode);
}

void X11Platform::beginTyping() {
    if (m_typing)
        return;
    m_keyboard.reload();
    loadVirtualKeys();
    // A modifier still held (the hot key's Alt or Super) would turn letters into commands.
    for (KeyCode kc : m_keyboard.modifierKeysDown())
        m_keyboard.release(kc);
    m_capsWasOn = m_keyboard.capsLockOn();
    if (m_capsWasOn)
        m_keyboard.setCapsLock(false);
    m_capsByText = false;
    m_down.clear();
    m_remapTargets.clear();
    m_typing = true;
}

void X11Platform::endTyping() {
    if (!m_typing)
        return;
    m_typing = false;
    while (!m_down.empty())
        release(*m_down.rbegin());
    if (m_keyboard.hasRemapped()) {
        // A client that reads the new map only after it is restored would lose the
        // characters: let the windows that got them catch up first.
        waitForTypedWindows();
        m_keyboard.restoreRemapped(m_settleMs);
    }
    // Once the text worked the lock itself, its state is the text's to leave.
    if (!m_capsByText && m_keyboard.capsLockOn() != m_capsWasOn)
        m_keyboard.setCapsLock(m_capsWasOn);
    XSync(m_display.get(), False);
}

std::int16_t X11Platform::keyScan(char32_t character) {
    auto pos = m_keyboard.findCharacter(character);
    // AltGr levels cannot be reached with Shift, Ctrl and Alt: typeCharacter types those.
    if (!pos || pos->needsLevel3() || pos->numLock)
        return kNoKey;
    const VirtualKey vk = m_keycodeVk[pos->keycode];
    if (!vk || m_vkKeycode[vk] != pos->keycode || m_vkLevel[vk] != KeyLevel::Base)
        return kNoKey;
    return static_cast<std::int16_t>((pos->needsShift() ? kShiftStateShift << 8 : 0) | vk);
}

int X11Platform::scanCode(VirtualKey key) {
    return m_vkKeycode[key];
}

bool X11Platform::isLockOn(VirtualKey key) {
    switch (key) {
    case vk::Capital:
        // While typing, Caps Lock is held off until the text works it; until then the state
        // that counts is the user's.
        return m_typing && !m_capsByText ? m_capsWasOn : m_keyboard.capsLockOn();
    case vk::NumLock:
        return m_keyboard.numLockOn();
    case vk::Scroll:
        return m_keyboard.scrollLockOn();
    default:
        return false;
    }
}

void X11Platform::sendKeyEvent(VirtualKey key, std::uint8_t, std::uint32_t flags) {
    beginTyping();
    const KeyCode keycode = m_vkKeycode[key];
    if (!keycode)
        return; // the layout has no such key
    if (flags & kKeyEventKeyUp) {
        // Releases are sent blindly by the caller (the final Ctrl/Alt/Shift); a release of a
        // key that nobody holds would still reach the target as an event.
        if (!m_down.count(keycode) && !m_keyboard.isDown(keycode))
            return;
        release(keycode);
        return;
    }
    if (key == vk::Capital && !m_capsByText) {
        // The text works the lock: from here on it acts on the user's state, as the text
        // expects (its _ON/_OFF names were decided on that state).
        m_capsByText = true;
        if (m_capsWasOn)
            m_keyboard.setCapsLock(true);
    }
    const KeyLevel level = m_vkLevel[key];
    const bool shiftHeld = m_down.count(m_keyboard.shiftKeycode()) != 0;
    const auto extra = static_cast<KeyLevel>(static_cast<unsigned>(level) & (shiftHeld ? 2u : 3u));
    // Keypad digits type digits whatever Num Lock says, as their names promise.
    const bool lockNum = m_vkNumLock[key] && !m_keyboard.numLockOn();
    if (lockNum)
        m_keyboard.setNumLock(true);
    m_keyboard.setLevelModifiers(extra, true);
    press(keycode);
    m_keyboard.setLevelModifiers(extra, false);
    if (lockNum)
        m_keyboard.setNumLock(false);
}

void X11Platform::typeCharacter(char32_t character) {
    beginTyping();
    if (auto pos = m_keyboard.findCharacter(character)) {
        // Exactly this character: Shift as the level wants it, whatever is held.
        const KeyCode shift = m_keyboard.shiftKeycode();
        const bool shiftHeld = m_down.count(shift) != 0;
        if (shiftHeld && !pos->needsShift())
            m_keyboard.release(shift);
        if (!shiftHeld && pos->needsShift())
            m_keyboard.press(shift);
        if (pos->needsLevel3())
            m_keyboard.press(m_keyboard.level3Keycode());
        const bool lockNum = pos->numLock && !m_keyboard.numLockOn();
        if (lockNum)
            m_keyboard.setNumLock(true);
        m_keyboard.press(pos->keycode);
        m_keyboard.release(pos->keycode);
        if (lockNum)
            m_keyboard.setNumLock(false);
        if (pos->needsLevel3())
            m_keyboard.release(m_keyboard.level3Keycode());
        if (!shiftHeld && pos->needsShift())
            m_keyboard.release(shift);
        if (shiftHeld && !pos->needsShift())
            m_keyboard.press(shift);
        return;
    }
    const KeySym keysym = x11::X11Keyboard::keysymForCharacter(character);
    if (const WindowHandle active = m_windows.activeWindow())
        m_remapTargets.insert(active);
    if (keysym == NoSymbol ||
        !m_keyboard.strokeRemapped(keysym, m_settleMs, [this] { waitForTypedWindows(); })) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
        throw std::runtime_error(std::string("Cannot type the character ") + code +
                                 ": the keyboard map has no free key to assign it to.");
    }
}

void X11Platform::waitForTypedWindows() {
    for (WindowHandle w : m_remapTargets)
        m_windows.waitForClient(static_cast<Window>(w), std::chrono::milliseconds(2000));
}

WindowHandle X11Platform::foregroundWindow() {
    return m_windows.activeWindow();
}

bool X11Platform::setForegroundWindow(WindowHandle window) {
    return m_windows.activate(static_cast<Window>(window), std::chrono::milliseconds(1000));
}

std::vector<WindowHandle> X11Platform::topLevelWindows() {
    m_lastList = m_windows.topLevelWindows();
    std::vector<WindowHandle> ids;
    ids.reserve(m_lastList.size());
    for (const auto& w : m_lastList)
        ids.push_back(w.id);
    return ids;
}

const x11::X11WindowInfo* X11Platform::cached(WindowHandle window) const {
    for (const auto& w : m_lastList)
        if (w.id == window)
            return &w;
    return nullptr;
}

std::string X11Platform::windowText(WindowHandle window) {
    if (const auto* w = cached(window))
        return w->title;
    x11::ErrorTrap trap(m_display.get());
    std::string title = m_windows.readTitle(static_cast<Window>(window));
    return trap.failed() ? std::string() : title;
}

std::string X11Platform::windowClassName(WindowHandle window) {
    if (const auto* w = cached(window))
        return w->className;
    x11::ErrorTrap trap(m_display.get());
    std::string name = m_windows.readClass(static_cast<Window>(window));
    return trap.failed() ? std::string() : name;
}

std::vector<std::string> X11Platform::childWindowTexts(WindowHandle) {
    // Toolkit programs draw their controls themselves: there are no child windows with
    // texts to look at, so a child-text filter matches nothing.
    return {};
}

} // namespace vrx::platform
