/*
 * Windows version of the terminal prompt. It opens the console's own input and output (CONIN$,
 * CONOUT$) instead of the standard handles. It turns echo off but keeps line input, then reads
 * UTF-16 characters one at a time until Enter. A console control handler turns Ctrl+C into a flag
 * that stops the loop with Cancelled. The old mode is restored and the handler removed before
 * returning, and the wide buffer is zeroed once it has been converted to UTF-8.
 */
#include "cli/TerminalPrompt.h"

#include "common/win32/Win32Handles.h"
#include "common/win32/Win32Text.h"

#include <windows.h>

namespace vrx::cli {

namespace {

volatile LONG interrupted = 0;
// Runs on a thread the system starts for the event, hence the interlocked write.
BOOL WINAPI onInterrupt(DWORD) {
    ::InterlockedExchange(&interrupted, 1);
    return TRUE; // the read below ends; echo is restored before the command fails
}

void say(HANDLE out, const std::wstring& text) {
    DWORD n = 0;
    ::WriteConsoleW(out, text.data(), static_cast<DWORD>(text.size()), &n, nullptr);
}

} // namespace

TerminalAnswer askTerminal(const std::string& prompt, std::string& line) {
    const win32::UniqueHandle in(::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                               OPEN_EXISTING, 0, nullptr));
    const win32::UniqueHandle out(::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                OPEN_EXISTING, 0, nullptr));
    DWORD saved = 0;
    // Gives NoTerminal before any mode or handler is changed.
    if (!in || !out || !::GetConsoleMode(in.get(), &saved))
        return TerminalAnswer::NoTerminal;
    interrupted = 0;
    ::SetConsoleCtrlHandler(onInterrupt, TRUE);
    ::SetConsoleMode(in.get(), (saved & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) |
                                   ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT);
    say(out.get(), win32::wideFromUtf8(prompt));
    std::wstring wide;
    TerminalAnswer answer = TerminalAnswer::Cancelled;
    while (!interrupted) {
        wchar_t c = 0;
        DWORD n = 0;
        if (!::ReadConsoleW(in.get(), &c, 1, &n, nullptr) || n == 0) {
            // A failed or empty read counts as a line only when there was no interrupt and
            // something was typed.
            if (!interrupted && !wide.empty())
                answer = TerminalAnswer::Line;
            break;
        }
        if (c == L'\n') {
            answer = TerminalAnswer::Line;
            break;
        }
        // Line input ends with CR LF. Dropping CR leaves only the typed text, and LF ends the
        // loop.
        if (c != L'\r')
            wide += c;
    }
    ::SetConsoleMode(in.get(), saved);
    ::SetConsoleCtrlHandler(onInterrupt, FALSE);
    say(out.get(), L"\r\n"); // the Enter that echo did not show
    if (interrupted)
        answer = TerminalAnswer::Cancelled;
    line = win32::utf8FromWide(wide);
    // Clears the wide copy only; line still holds the text.
    SecureZeroMemory(wide.data(), wide.size() * sizeof(wchar_t));
    return answer;
}

} // namespace vrx::cli
