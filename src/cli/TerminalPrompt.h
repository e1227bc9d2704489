#pragma once

#include <string>

namespace vrx::cli {

enum class TerminalAnswer { Line, NoTerminal, Cancelled };

// Reads one line from the user's terminal (/dev/tty; the console's CONIN$ on Windows) with
// echo switched off. Ctrl-C while waiting ends the question with echo restored, so the
// command can fail and clean up instead of leaving the terminal silent.
TerminalAnswer askTerminal(const std::string& prompt, std::string& line);

} // namespace vrx::cli
