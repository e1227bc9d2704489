// The Windows backend without the toolkit, for the desktop test under wine:
//   vrx_win_hotkey_typer TEXT REPORT
// Registers Win+A and Alt+A; on the first press it reports the window in front (its title and
// the texts of its child windows) to REPORT, types TEXT into it through the layout's keys
// (characters the layout lacks as Unicode packets), and ends.
#include "platform/win32/Win32GlobalHotKeys.h"
#include "platform/win32/Win32Platform.h"

#include <windows.h>

#include <shellapi.h>

#include <fstream>
#include <string>

using namespace vrx::platform;

namespace {

void typeText(Win32Platform& keys, const std::u32string& text) {
    for (char32_t c : text) {
        const std::int16_t scan = keys.keyScan(c);
        if (scan == kNoKey) {
            keys.typeCharacter(c);
            continue;
        }
        const auto key = static_cast<VirtualKey>(scan & 0xFF);
        const bool shift = (scan >> 8) & kShiftStateShift;
        if (shift)
            keys.sendKeyEvent(vk::Shift, 0, 0);
        keys.sendKeyEvent(key, 0, 0);
        keys.sendKeyEvent(key, 0, kKeyEventKeyUp);
        if (shift)
            keys.sendKeyEvent(vk::Shift, 0, kKeyEventKeyUp);
    }
    keys.endTyping();
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc < 3)
        return 2;
    const std::wstring wide = argv[1];
    std::u32string text;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t c = wide[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
        text += c;
    }

    Win32GlobalHotKeys hotKeys;
    const bool win = hotKeys.registerHotKey(1, GlobalHotKeys::kModWin, 'A');
    const bool alt = hotKeys.registerHotKey(2, GlobalHotKeys::kModAlt, 'A');
    {
        std::ofstream(argv[2], std::ios::binary)
            << "registered win " << win << " alt " << alt << "\n";
    }
    bool woken = false;
    hotKeys.setWakeUp([&woken] { woken = true; });

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        DispatchMessageW(&msg);
        if (!woken)
            continue;
        const auto pressed = hotKeys.takePressed();
        Win32Platform desktop;
        const WindowHandle front = desktop.foregroundWindow();
        std::ofstream report(argv[2], std::ios::binary | std::ios::app);
        report << "pressed " << (pressed.empty() ? 0 : pressed.front()) << "\n"
               << "front " << desktop.windowText(front) << "\n"
               << "class " << desktop.windowClassName(front) << "\n";
        bool listed = false;
        for (WindowHandle w : desktop.topLevelWindows())
            listed = listed || w == front;
        report << "listed " << listed << "\n";
        for (const auto& child : desktop.childWindowTexts(front))
            report << "child [" << child << "]\n";
        report.flush();
        typeText(desktop, text);
        report << "typed\n";
        return 0;
    }
    return 1;
}
