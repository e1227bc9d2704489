#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace vrx::cli {

// Where the command-line tool takes passwords from. They are never command-line arguments
// (those are visible to every user of the machine): with --password-stdin each password is
// the next line of standard input, otherwise it is asked for on the terminal without echo.
class PasswordInput {
public:
    PasswordInput(std::istream& in, std::ostream& err, bool fromStdin)
        : in_(in), err_(err), fromStdin_(fromStdin) {}

    // One password: the next stdin line, or asked once with `prompt`. nullopt (with a message
    // on stderr) when there is none to be had.
    std::optional<std::string> read(const std::string& prompt);

    // A new password: the next stdin line, or asked twice on the terminal; `retyped` is what
    // the second answer was (the stdin line again in stdin mode).
    struct NewPassword {
        std::string password;
        std::string retyped;
    };
    std::optional<NewPassword> readNew(const std::string& prompt, const std::string& again);

    bool fromStdin() const { return fromStdin_; }

private:
    std::istream& in_;
    std::ostream& err_;
    bool fromStdin_;
};

// One line of standard input without its end: LF or CR LF, as Windows' pipes and editors
// end lines. false when no line is left.
bool readInputLine(std::istream& in, std::string& line);

// Passwords are stored masked in line-based records, where a control character would break
// the line structure: such a password is refused with this message (empty when usable).
std::string passwordProblem(const std::string& password);

} // namespace vrx::cli
