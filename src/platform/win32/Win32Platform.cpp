#include "platform/win32/Win32Platform.h"

#include "common/win32/Win32Text.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace vrx::platform {

namespace {

// Keys whose scan code comes with the E0 prefix: without the extended flag, the navigation
// keys would arrive as their keypad twins.
bool isExtendedKey(WORD vk) {
    switch (vk) {
    case VK_RMENU:
    case VK_RCONTROL:
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_NUMLOCK:
    case VK_SNAPSHOT:
    case VK_DIVIDE:
    case VK_LWIN:
    case VK_RWIN:
    case VK_APPS:
    case VK_CANCEL:
        return true;
    default:
        return false;
    }
}

// A virtual key no layout uses: pressed between a held Alt or Win and its release, so that
// the release opens neither the target's menu bar nor the Start menu.
constexpr WORD kMaskKey = 0xE8;

INPUT keyInput(WORD vk, WORD scan, DWORD flags) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = scan;
    in.ki.dwFlags = flags;
    return in;
}

void send(const INPUT* inputs, UINT count) {
    SendInput(count, const_cast<INPUT*>(inputs), sizeof(INPUT));
}

bool asyncDown(int vk) {
    return (GetAsyncKeyState(vk) & 0x8000) != 0;
}

} // namespace

Win32Platform::Win32Platform() = default;

Win32Platform::~Win32Platform() {
    endTyping();
}

HKL Win32Platform::layout() const {
    // The layout of the window that receives the keys, not this program's own.
    const HWND front = GetForegroundWindow();
    return GetKeyboardLayout(front ? GetWindowThreadProcessId(front, nullptr) : 0);
}

void Win32Platform::key(WORD vk, bool up) {
    const auto scan = static_cast<WORD>(MapVirtualKeyExW(vk, MAPVK_VK_TO_VSC, layout()));
    DWORD flags = up ? KEYEVENTF_KEYUP : 0;
    if (isExtendedKey(vk))
        flags |= KEYEVENTF_EXTENDEDKEY;
    const INPUT in = keyInput(vk, scan, flags);
    send(&in, 1);
    if (up)
        down_.erase(vk);
    else
        down_.insert(vk);
}

void Win32Platform::capsStroke() {
    key(VK_CAPITAL, false);
    key(VK_CAPITAL, true);
}

void Win32Platform::beginTyping() {
    if (typing_)
        return;
    typing_ = true;
    down_.clear();
    capsByText_ = false;
    // A modifier still held (the hot key's Alt or Win) would turn letters into commands.
    static constexpr int kModifiers[] = {VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL,
                                         VK_LMENU,  VK_RMENU,  VK_LWIN,     VK_RWIN};
    bool held = false;
    for (int vk : kModifiers)
        held = held || asyncDown(vk);
    if (held) {
        const INPUT mask[] = {keyInput(kMaskKey, 0, 0), keyInput(kMaskKey, 0, KEYEVENTF_KEYUP)};
        send(mask, 2);
        for (int vk : kModifiers)
            if (asyncDown(vk))
                key(static_cast<WORD>(vk), true);
    }
    capsWasOn_ = (GetKeyState(VK_CAPITAL) & 1) != 0;
    if (capsWasOn_)
        capsStroke();
}

void Win32Platform::endTyping() {
    if (!typing_)
        return;
    while (!down_.empty())
        key(*down_.rbegin(), true);
    // Once the text worked the lock itself, its state is the text's to leave.
    if (!capsByText_ && capsWasOn_)
        capsStroke();
    typing_ = false;
}

std::int16_t Win32Platform::keyScan(char32_t character) {
    if (character > 0xFFFF)
        return kNoKey; // outside the basic plane: no layout has a key for it
    const HKL hkl = layout();
    const SHORT answer = VkKeyScanExW(static_cast<WCHAR>(character), hkl);
    if (answer == -1)
        return kNoKey;
    const int vk = answer & 0xFF;
    const int shift = (answer >> 8) & 0xFF;
    // Only Shift, Ctrl and Alt can be reproduced with key presses (not Hankaku or the
    // layout's own modifiers).
    if ((shift & ~(kShiftStateShift | kShiftStateCtrl | kShiftStateAlt)) != 0)
        return kNoKey;
    // A dead key would wait for the next key and combine with it.
    if (shift == 0 && (MapVirtualKeyExW(vk, MAPVK_VK_TO_CHAR, hkl) & 0x80000000u) != 0)
        return kNoKey;
    return static_cast<std::int16_t>(answer);
}

int Win32Platform::scanCode(VirtualKey key) {
    return static_cast<int>(MapVirtualKeyExW(key, MAPVK_VK_TO_VSC, layout()));
}

bool Win32Platform::isLockOn(VirtualKey key) {
    if (key == vk::Capital && typing_ && !capsByText_)
        return capsWasOn_; // held off while typing; the user's state is the one that counts
    if (key != vk::Capital && key != vk::NumLock && key != vk::Scroll)
        return false;
    return (GetKeyState(key) & 1) != 0;
}

void Win32Platform::sendKeyEvent(VirtualKey vkey, std::uint8_t, std::uint32_t flags) {
    beginTyping();
    if (vkey == 0 || vkey == vk::Packet)
        return;
    if (flags & kKeyEventKeyUp) {
        // Releases are sent blindly by the caller (the final Ctrl/Alt/Shift); a release of a
        // key nobody holds would still reach the target as an event.
        if (down_.count(vkey) == 0 && !asyncDown(vkey))
            return;
        key(vkey, true);
        return;
    }
    if (vkey == vk::Capital && !capsByText_) {
        // The text works the lock: from here on it acts on the user's state, as the text
        // expects (its _ON/_OFF names were decided on that state).
        capsByText_ = true;
        if (capsWasOn_)
            capsStroke();
    }
    key(vkey, false);
}

void Win32Platform::typeCharacter(char32_t character) {
    beginTyping();
    std::wstring units;
    if (character > 0xFFFF) {
        const char32_t v = character - 0x10000;
        units += static_cast<wchar_t>(0xD800 + (v >> 10));
        units += static_cast<wchar_t>(0xDC00 + (v & 0x3FF));
    } else {
        units += static_cast<wchar_t>(character);
    }
    std::vector<INPUT> inputs;
    for (wchar_t unit : units) {
        inputs.push_back(keyInput(0, static_cast<WORD>(unit), KEYEVENTF_UNICODE));
        inputs.push_back(keyInput(0, static_cast<WORD>(unit), KEYEVENTF_UNICODE | KEYEVENTF_KEYUP));
    }
    send(inputs.data(), static_cast<UINT>(inputs.size()));
}

WindowHandle Win32Platform::foregroundWindow() {
    return reinterpret_cast<WindowHandle>(GetForegroundWindow());
}

bool Win32Platform::setForegroundWindow(WindowHandle window) {
    const HWND hwnd = reinterpret_cast<HWND>(window);
    if (hwnd == nullptr || !IsWindow(hwnd))
        return false;
    if (IsIconic(hwnd))
        ShowWindow(hwnd, SW_RESTORE);
    if (!SetForegroundWindow(hwnd)) {
        // Windows lets only the foreground program hand the focus on. Joining the input of
        // the window in front makes this thread share that right for the moment.
        const DWORD self = GetCurrentThreadId();
        const HWND front = GetForegroundWindow();
        const DWORD other = front ? GetWindowThreadProcessId(front, nullptr) : 0;
        const bool attached = other != 0 && other != self && AttachThreadInput(self, other, TRUE);
        SetForegroundWindow(hwnd);
        BringWindowToTop(hwnd);
        if (attached)
            AttachThreadInput(self, other, FALSE);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (GetForegroundWindow() != hwnd) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::vector<WindowHandle> Win32Platform::topLevelWindows() {
    std::vector<WindowHandle> windows;
    EnumWindows(
        [](HWND hwnd, LPARAM list) -> BOOL {
            // Hidden windows are helpers (message windows, tray owners), not applications.
            if (IsWindowVisible(hwnd))
                reinterpret_cast<std::vector<WindowHandle>*>(list)->push_back(
                    reinterpret_cast<WindowHandle>(hwnd));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::string Win32Platform::windowText(WindowHandle window) {
    const HWND hwnd = reinterpret_cast<HWND>(window);
    const int length = GetWindowTextLengthW(hwnd);
    if (length <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return vrx::win32::utf8FromWide(text);
}

std::string Win32Platform::windowClassName(WindowHandle window) {
    wchar_t name[256] = {};
    const int got = GetClassNameW(reinterpret_cast<HWND>(window), name, 256);
    return got > 0
               ? vrx::win32::utf8FromWide(std::wstring_view(name, static_cast<std::size_t>(got)))
               : std::string();
}

std::vector<std::string> Win32Platform::childWindowTexts(WindowHandle window) {
    std::vector<std::string> texts;
    EnumChildWindows(
        reinterpret_cast<HWND>(window),
        [](HWND child, LPARAM list) -> BOOL {
            // WM_GETTEXT reaches controls of other programs too; a hung program must not
            // hang this one.
            wchar_t buffer[1024] = {};
            DWORD_PTR copied = 0;
            if (SendMessageTimeoutW(child, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer),
                                    SMTO_ABORTIFHUNG | SMTO_BLOCK, 200, &copied) != 0)
                reinterpret_cast<std::vector<std::string>*>(list)->push_back(
                    vrx::win32::utf8FromWide(
                        std::wstring_view(buffer, std::min<std::size_t>(copied, 1023))));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

} // namespace vrx::platform
