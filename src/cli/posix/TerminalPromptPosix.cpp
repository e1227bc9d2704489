/*
 * Reads one line of hidden input from the controlling terminal. It opens /dev/tty rather than
 * standard input, so piped input never supplies the answer. While it reads, SIGINT and SIGTERM
 * only set a flag, and the flag ends the loop with Cancelled. The terminal mode and the previous
 * handlers are then put back.
 */
#include "cli/TerminalPrompt.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace vrx::cli {

namespace {

// The type a signal handler may write and ordinary code may then read.
volatile std::sig_atomic_t interrupted = 0;
void onInterrupt(int) {
    interrupted = 1;
}

} // namespace

TerminalAnswer askTerminal(const std::string& prompt, std::string& line) {
    const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return TerminalAnswer::NoTerminal;
    termios saved{};
    // When the device is no terminal, its mode is left alone and the line is still read.
    const bool isTty = ::tcgetattr(fd, &saved) == 0;
    struct sigaction catchIt {
    }, oldInt{}, oldTerm{};
    catchIt.sa_handler = onInterrupt; // no SA_RESTART: read() returns EINTR
    sigemptyset(&catchIt.sa_mask);
    // Reset before the handlers go in, so an interrupt from an earlier prompt cannot cancel this
    // one.
    interrupted = 0;
    ::sigaction(SIGINT, &catchIt, &oldInt);
    ::sigaction(SIGTERM, &catchIt, &oldTerm);
    if (isTty) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // Typed characters stay hidden, but Enter is still echoed so the cursor moves on.
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    [[maybe_unused]] auto w = ::write(fd, prompt.data(), prompt.size());
    line.clear();
    TerminalAnswer answer = TerminalAnswer::Cancelled;
    char c = 0;
    while (!interrupted) {
        // One byte at a time, so nothing past the newline is consumed.
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        // End of input, or an error other than EINTR. With nothing typed the answer stays
        // Cancelled.
        if (n <= 0) {
            if (!line.empty())
                answer = TerminalAnswer::Line; // end of input after a last line without newline
            break;
        }
        if (c == '\n') {
            answer = TerminalAnswer::Line;
            break;
        }
        line += c;
    }
    if (isTty)
        ::tcsetattr(fd, TCSAFLUSH, &saved);
    if (interrupted) {
        // The cancelled line had no echoed Enter, so a newline is written here instead.
        [[maybe_unused]] auto nl = ::write(fd, "\n", 1);
        answer = TerminalAnswer::Cancelled;
    }
    ::sigaction(SIGINT, &oldInt, nullptr);
    ::sigaction(SIGTERM, &oldTerm, nullptr);
    ::close(fd);
    return answer;
}

} // namespace vrx::cli
