/*
 * Runs the built vaultrix-cli generate command as a child process and checks its standard output
 * and exit status. Valid options must print one password per line; bad ones must exit with status
 * 2 and print nothing.
 */
#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct Run {
    int status;
    std::string out;
};

// Status is -1 when popen fails or the process did not exit normally. Standard error is discarded,
// so only standard output is compared.
Run runCli(const std::string& args) {
    const std::string cmd =
        std::string(VRX_BIN_DIR) + "/vaultrix-cli generate " + args + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    Run r{-1, {}};
    if (p == nullptr)
        return r;
    std::array<char, 512> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        out.push_back(text.substr(start, nl - start));
    // Text after the last break is not returned, and its presence is reported as a failure.
    EXPECT_EQ(start, text.size()) << "output must end with a line break";
    return out;
}

TEST(GenerateCommand, PrintsOnePasswordPerLine) {
    struct Case {
        const char* args;
        std::size_t count, length;
        const char* allowed;
    };
    // With no options, one 4-letter lower-case password is printed. --only-numbers overrides
    // --mixed-case. -L 500 is capped to 127 characters and -n 99 to 20 passwords.
    const Case cases[] = {
        {"", 1, 4, "abcdefghijklmnopqrstuvwxyz"},
        {"-L 10 -n 3 --only-numbers --mixed-case", 3, 10, "0123456789"},
        {"-L 500 -n 99 --numbers", 20, 127, "abcdefghijklmnopqrstuvwxyz0123456789"},
    };
    for (const auto& c : cases) {
        const auto r = runCli(c.args);
        ASSERT_EQ(r.status, 0) << c.args;
        const auto ls = lines(r.out);
        ASSERT_EQ(ls.size(), c.count) << c.args;
        for (const auto& l : ls) {
            EXPECT_EQ(l.size(), c.length) << c.args;
            EXPECT_EQ(l.find_first_not_of(c.allowed), std::string::npos) << l;
        }
    }
}

TEST(GenerateCommand, RejectsBadArguments) {
    // A missing value, a zero length, a length with a stray letter, a negative count, an unknown
    // option and a stray word.
    for (const char* args : {"-L", "-L 0", "-L 12x", "-n -1", "--upper", "extra"}) {
        const auto r = runCli(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
    }
}

} // namespace
