/*
 * Runs the built vaultrix-cli binary through the shell and checks what "keys parse" prints for key
 * text, and how the command rejects bad usage. Each expected line is one event: virtual key in
 * hex, action, marker and count, with the scan code added under --scan. The lock options tell the
 * command which locks are already on, so a lock-state name can produce no event at all.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct CliRun {
    int status;
    std::string output;
};

// Runs vaultrix-cli with arguments already quoted for the shell; stdout and stderr together.
CliRun cli(const std::string& args) {
    // The 2>&1 suffix merges stderr into the captured text, which is why usage messages can be
    // searched for in the output.
    const std::string command = std::string(VRX_BIN_DIR) + "/vaultrix-cli " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {-1, {}};
    std::string out;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, pipe))
        out.append(buf, n);
    const int status = pclose(pipe);
    // A run ended by a signal reports -1, as a failed popen does, so it never equals an expected
    // exit code.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(KeysParseCommand, PrintsOneEventPerLine) {
    struct Case {
        std::string args;
        std::string output;
    };
    const Case cases[] = {
        {"keys parse '<SHIFT>a'", "0x10 0 0 0\n0x41 2 0 0\n0x10 1 0 0\n"},
        {"keys parse --scan '<CTRL_LOCK>'", "0x11 0 3 0 0x1D\n"},
        {"keys parse '<REPEAT 3>b<END_REPEAT><DELAY 250>'",
         "0x00 2 8 3\n0x42 2 0 0\n0x00 2 9 0\n0x00 2 7 250\n"},
        {"keys parse --scan \"$(printf '\\303\\251')\"", "0xE7 2 0 0 0xE9\n"},
        {"keys parse '<CAPSLOCK_ON>'", "0x14 2 0 0\n"},
        {"keys parse --caps-lock '<CAPSLOCK_ON>'", ""},
        {"keys parse --num-lock --scroll-lock '<NUMLOCK_OFF><SCROLLLOCK_ON>'", "0x90 2 0 0\n"},
        {"keys parse ''", ""},
        {"keys parse -- --scan",
         "0xBD 2 0 0\n0xBD 2 0 0\n0x53 2 0 0\n0x43 2 0 0\n0x41 2 0 0\n0x4E 2 0 0\n"},
    };
    for (const auto& c : cases) {
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.status, 0) << c.args << "\n" << r.output;
        EXPECT_EQ(r.output, c.output) << c.args;
    }
}

TEST(KeysParseCommand, RejectsBadUsage) {
    for (const std::string args :
         {"keys parse", "keys parse a b", "keys parse --bogus a", "keys", "keys nosuch"}) {
        const CliRun r = cli(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.output.find("Usage"), std::string::npos) << args << "\n" << r.output;
    }
    EXPECT_EQ(cli("keys help parse").status, 0);
}

} // namespace
