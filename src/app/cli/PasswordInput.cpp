/*
 * Reads passwords for the command-line tool, either one line at a time from the given input stream
 * or from the controlling terminal with echo off. Each failure is written to the error stream and
 * answered with nothing. On a terminal readNew asks twice so the caller can compare the two
 * entries, but from standard input it takes one line as both. passwordProblem rejects any byte
 * below 0x20 and the byte 0x7f.
 */
#include "app/cli/PasswordInput.h"

#include <cerrno>
#include <fcntl.h>
#include <istream>
#include <ostream>
#include <termios.h>
#include <unistd.h>

namespace vrx::cli {

namespace {

// Reads one line from the controlling terminal with echo switched off.
std::optional<std::string> askTerminal(const std::string& prompt) {
    // Opening the terminal device instead of using standard input lets the prompt work while stdin
    // is redirected; with no controlling terminal there is no answer.
    const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    termios saved{};
    // When the descriptor is not a terminal, its settings are left alone and the line is still
    // read as plain input.
    const bool isTty = ::tcgetattr(fd, &saved) == 0;
    if (isTty) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // ECHONL still echoes the newline, so the cursor moves on after the hidden entry.
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    [[maybe_unused]] auto w = ::write(fd, prompt.data(), prompt.size());
    std::string line;
    bool gotLine = false;
    char c = 0;
    for (;;) {
        // Reading one byte at a time consumes nothing past the newline; an interrupted read is
        // retried, and end of input or an error ends the loop.
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        if (c == '\n') {
            gotLine = true;
            break;
        }
        line += c;
    }
    if (isTty)
        ::tcsetattr(fd, TCSAFLUSH, &saved);
    ::close(fd);
    // Input that ends without a newline still counts, so "abc" then end of input gives "abc",
    // while an empty line gives ""; only an immediate end of input gives nothing.
    if (!gotLine && line.empty())
        return std::nullopt;
    return line;
}

} // namespace

std::optional<std::string> PasswordInput::read(const std::string& prompt) {
    if (fromStdin_) {
        std::string line;
        // Each call consumes the next line, so successive calls read successive lines.
        if (!std::getline(in_, line)) {
            err_ << "vaultrix-cli: standard input holds no more password lines\n";
            return std::nullopt;
        }
        return line;
    }
    auto answer = askTerminal(prompt);
    if (!answer)
        err_ << "vaultrix-cli: no terminal to ask for the password (use --password-stdin)\n";
    return answer;
}

std::optional<PasswordInput::NewPassword> PasswordInput::readNew(const std::string& prompt,
                                                                 const std::string& again) {
    auto first = read(prompt);
    if (!first)
        return std::nullopt;
    // No second line is consumed, so both fields hold the same text and always match.
    if (fromStdin_)
        return NewPassword{*first, *first};
    auto second = read(again);
    if (!second)
        return std::nullopt;
    return NewPassword{*first, *second};
}

// Returns "" when acceptable, otherwise the message to print; a tab (0x09) fails, while UTF-8
// bytes (0x80 and up) pass because of the unsigned cast.
std::string passwordProblem(const std::string& password) {
    for (const char c : password)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return "vaultrix-cli: a password may not hold control characters";
    return {};
}

} // namespace vrx::cli
