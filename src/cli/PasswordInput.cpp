#include "cli/PasswordInput.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <istream>
#include <ostream>
#include <termios.h>
#include <unistd.h>

namespace vrx::cli {

namespace {

volatile std::sig_atomic_t interrupted = 0;
void onInterrupt(int) {
    interrupted = 1;
}

enum class Answer { Line, NoTerminal, Cancelled };

// Reads one line from the controlling terminal with echo switched off. Ctrl-C (or a
// termination signal) while waiting ends the question with echo restored, so the command
// can fail and clean up instead of leaving the terminal silent.
Answer askTerminal(const std::string& prompt, std::string& line) {
    const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return Answer::NoTerminal;
    termios saved{};
    const bool isTty = ::tcgetattr(fd, &saved) == 0;
    struct sigaction catchIt {
    }, oldInt{}, oldTerm{};
    catchIt.sa_handler = onInterrupt; // no SA_RESTART: read() returns EINTR
    sigemptyset(&catchIt.sa_mask);
    interrupted = 0;
    ::sigaction(SIGINT, &catchIt, &oldInt);
    ::sigaction(SIGTERM, &catchIt, &oldTerm);
    if (isTty) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    [[maybe_unused]] auto w = ::write(fd, prompt.data(), prompt.size());
    line.clear();
    Answer answer = Answer::Cancelled;
    char c = 0;
    while (!interrupted) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (!line.empty())
                answer = Answer::Line; // end of input after a last line without newline
            break;
        }
        if (c == '\n') {
            answer = Answer::Line;
            break;
        }
        line += c;
    }
    if (isTty)
        ::tcsetattr(fd, TCSAFLUSH, &saved);
    if (interrupted) {
        [[maybe_unused]] auto nl = ::write(fd, "\n", 1);
        answer = Answer::Cancelled;
    }
    ::sigaction(SIGINT, &oldInt, nullptr);
    ::sigaction(SIGTERM, &oldTerm, nullptr);
    ::close(fd);
    return answer;
}

} // namespace

std::optional<std::string> PasswordInput::read(const std::string& prompt) {
    if (fromStdin_) {
        std::string line;
        if (!std::getline(in_, line)) {
            err_ << "vaultrix-cli: standard input holds no more password lines\n";
            return std::nullopt;
        }
        return line;
    }
    std::string line;
    switch (askTerminal(prompt, line)) {
    case Answer::Line:
        return line;
    case Answer::NoTerminal:
        err_ << "vaultrix-cli: no terminal to ask for the password (use --password-stdin)\n";
        break;
    case Answer::Cancelled:
        err_ << "vaultrix-cli: cancelled\n";
        break;
    }
    return std::nullopt;
}

std::optional<PasswordInput::NewPassword> PasswordInput::readNew(const std::string& prompt,
                                                                 const std::string& again) {
    auto first = read(prompt);
    if (!first)
        return std::nullopt;
    if (fromStdin_)
        return NewPassword{*first, *first};
    auto second = read(again);
    if (!second)
        return std::nullopt;
    return NewPassword{*first, *second};
}

std::string passwordProblem(const std::string& password) {
    for (const char c : password)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return "vaultrix-cli: a password may not hold control characters";
    return {};
}

} // namespace vrx::cli
