/*
 * Creates an invisible window whose procedure passes each message to the owner's handler. The
 * class is registered once per process. The object pointer travels through CreateWindowExW's
 * creation parameter into GWLP_USERDATA, and the procedure reads it back on every message.
 */
#include "platform/win32/Win32MessageWindow.h"

#include <stdexcept>

namespace vrx::platform::win32 {

namespace {

constexpr wchar_t kClassName[] = L"VaultrixMessageWindow";

void registerClassOnce(WNDPROC proc) {
    // The static initialiser runs once, so the first caller's procedure is the one registered. A
    // class that already exists also counts as success.
    static const bool registered = [proc] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kClassName;
        return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    if (!registered)
        throw std::runtime_error("Cannot register the message window class.");
}

} // namespace

MessageWindow::MessageWindow(Kind kind, Handler handler) : handler_(std::move(handler)) {
    registerClassOnce(&MessageWindow::windowProc);
    hwnd_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0,
                            kind == Kind::MessageOnly ? HWND_MESSAGE : nullptr, nullptr,
                            GetModuleHandleW(nullptr), this);
    if (hwnd_ == nullptr)
        throw std::runtime_error("Cannot create a message window.");
}

MessageWindow::~MessageWindow() {
    // Clearing the pointer first sends messages that arrive during destruction to DefWindowProcW
    // instead of the object being destroyed.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
}

LRESULT CALLBACK MessageWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // Stores the pointer given to CreateWindowExW so this and later messages reach the
        // handler. Messages before it find null.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<MessageWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    LRESULT result = 0;
    if (self != nullptr && self->handler_ && self->handler_(message, wParam, lParam, result))
        return result;
    // Closing the program's windows (taskkill, a session's end) must not take this one away
    // under its owner: it lives exactly as long as the object.
    if (message == WM_CLOSE)
        return 0;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace vrx::platform::win32
