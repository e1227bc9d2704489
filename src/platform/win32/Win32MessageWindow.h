#pragma once

#include <windows.h>

#include <functional>

namespace vrx::platform::win32 {

// An invisible window of this thread that hands its messages to a function: the receiver of
// hot keys and session notices. The thread's message loop (the toolkit's) dispatches to it.
class MessageWindow {
public:
    // Returns true when it handled the message; `result` is then the answer.
    using Handler =
        std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)>;

    enum class Kind {
        MessageOnly, // receives only what is sent to it
        Hidden,      // a hidden top-level window: also gets broadcasts such as WM_ENDSESSION
    };

    // Throws std::runtime_error when the window cannot be made.
    MessageWindow(Kind kind, Handler handler);
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    HWND handle() const { return hwnd_; }

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    Handler handler_;
    HWND hwnd_ = nullptr;
};

} // namespace vrx::platform::win32
