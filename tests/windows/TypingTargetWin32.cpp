// A Windows log-in form that records what it receives, for the desktop test under wine:
//   vrx_win_typing_target TITLE OUTFILE
// Two edit controls (real child windows, as in native programs). After every change OUTFILE
// holds three lines: the first field, the second field, and "enter N" with the number of
// Enter presses. The file is replaced whole each time.
#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

HWND gFields[2];
HWND gFocus = nullptr; // the field to give the focus back to when the window is active again
int gEnters = 0;
std::wstring gOut;

std::string utf8(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

std::wstring fieldText(HWND field) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
    return text;
}

void save() {
    const std::string content = utf8(fieldText(gFields[0])) + "\n" + utf8(fieldText(gFields[1])) +
                                "\nenter " + std::to_string(gEnters) + "\n";
    const std::wstring temp = gOut + L".tmp";
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(file);
    MoveFileExW(temp.c_str(), gOut.c_str(), MOVEFILE_REPLACE_EXISTING);
}

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) { // Enter, through the dialog manager
            ++gEnters;
            save();
            return 0;
        }
        if (HIWORD(wParam) == EN_CHANGE) {
            save();
            return 0;
        }
        if (HIWORD(wParam) == EN_SETFOCUS)
            gFocus = reinterpret_cast<HWND>(lParam);
        break;
    case WM_ACTIVATE:
        // As dialogs do: the field that had the focus gets it back (a plain window would
        // keep the focus itself and swallow the first keys).
        if (LOWORD(wParam) != WA_INACTIVE && gFocus != nullptr) {
            SetFocus(gFocus);
            return 0;
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc < 3)
        return 2;
    gOut = argv[2];

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"VrxTypingTarget";
    RegisterClassExW(&wc);
    HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, wc.lpszClassName, argv[1],
                                  WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 320, 140,
                                  nullptr, nullptr, instance, nullptr);
    for (int i = 0; i < 2; ++i)
        gFields[i] = CreateWindowExW(
            WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 10,
            10 + 35 * i, 280, 25, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + i)),
            instance, nullptr);
    save();
    ShowWindow(window, SW_SHOW);
    SetFocus(gFields[0]);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // The dialog manager: Tab moves to the next field, Enter becomes IDOK.
        if (IsDialogMessageW(window, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
