/*
 * Reads passwords either line by line from standard input or through a terminal prompt, and
 * reports on err why none came. readNew asks twice on a terminal but uses one standard-input line
 * as both copies. readInputLine strips a trailing carriage return, and passwordProblem refuses
 * control characters.
 */
#include "cli/PasswordInput.h"

#include "cli/TerminalPrompt.h"

#include <istream>
#include <ostream>

namespace vrx::cli {

std::optional<std::string> PasswordInput::read(const std::string& prompt) {
    if (fromStdin_) {
        std::string line;
        if (!readInputLine(in_, line)) {
            err_ << "vaultrix-cli: standard input holds no more password lines\n";
            return std::nullopt;
        }
        return line;
    }
    std::string line;
    switch (askTerminal(prompt, line)) {
    case TerminalAnswer::Line:
        return line;
    case TerminalAnswer::NoTerminal:
        err_ << "vaultrix-cli: no terminal to ask for the password (use --password-stdin)\n";
        break;
    case TerminalAnswer::Cancelled:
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
    // A single line serves as both copies, so the caller's comparison of the two always matches.
    if (fromStdin_)
        return NewPassword{*first, *first};
    auto second = read(again);
    if (!second)
        return std::nullopt;
    return NewPassword{*first, *second};
}

bool readInputLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line))
        return false;
    // Lets input with CRLF line ends match. For example, "secret\r" becomes "secret".
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

std::string passwordProblem(const std::string& password) {
    // Casts to unsigned char so that UTF-8 bytes of 0x80 and above, which are negative as a signed
    // char, are not refused. Bytes below 0x20 and DEL are refused.
    for (const char c : password)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return "vaultrix-cli: a password may not hold control characters";
    // An empty reason means the password is acceptable.
    return {};
}

} // namespace vrx::cli
