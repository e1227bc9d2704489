/*
 * Tests the desktop entry that XdgAutostart builds and its enable, disable and isEnabled calls on
 * a temporary directory. The Exec line is cut out of the entry text and compared. Failures come
 * from paths that cannot be created or removed, and from executable paths containing a newline.
 */
#include "platform/XdgAutostart.h"
#include "common/FileUtil.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;
using vrx::XdgAutostart;

namespace {

// 6 is the length of "\nExec=". For example, "...\nExec=\"/a\"\n..." yields "\"/a\"". Without an
// Exec line the result is empty, and with no newline after it the rest of the text is taken.
std::string execLine(const std::string& entry) {
    const auto at = entry.find("\nExec=");
    return at == std::string::npos ? std::string()
                                   : entry.substr(at + 6, entry.find('\n', at + 1) - at - 6);
}

TEST(XdgAutostart, ExecQuotesTheExecutableAsOneArgument) {
    struct Case {
        const char* path;
        const char* exec;
    };
    // The path is always wrapped in double quotes and % is doubled. A quote, backslash, $ or
    // backtick gets a backslash inside the quotes, and that backslash is itself doubled. So a
    // quote is preceded by two backslashes, and a backslash becomes four.
    const Case cases[] = {
        {"/usr/bin/vaultrix", R"("/usr/bin/vaultrix")"},
        {"/opt/my apps/vaultrix", R"("/opt/my apps/vaultrix")"},
        {"/opt/100%/v", R"("/opt/100%%/v")"},
        {R"(/opt/a"b/v)", R"("/opt/a\\"b/v")"},
        {"/opt/$HOME/`x`/v", R"("/opt/\\$HOME/\\`x\\`/v")"},
        {R"(/opt/back\slash/v)", R"("/opt/back\\\\slash/v")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(execLine(XdgAutostart::desktopEntry(c.path)), c.exec) << c.path;
    const auto entry = XdgAutostart::desktopEntry("/usr/bin/vaultrix");
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos);
    EXPECT_NE(entry.find("\nName=VRX\n"), std::string::npos);
    // A path with a newline cannot fit on the one-line Exec key, so desktopEntry returns an empty
    // entry.
    EXPECT_EQ(XdgAutostart::desktopEntry("/opt/line\nbreak"), "");
}

class AutostartDir : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a fresh directory under /tmp, which TearDown removes whole.
        char tmpl[] = "/tmp/vrx-autostart-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        home = tmpl;
    }
    void TearDown() override { fs::remove_all(home); }
    fs::path home;
};

TEST_F(AutostartDir, EnableCreatesTheEntryAndDisableRemovesIt) {
    // The autostart folder does not exist yet. The successful enable below shows that enable
    // creates it.
    XdgAutostart autostart(home / "autostart" / "VRX.desktop");
    EXPECT_FALSE(autostart.isEnabled());
    EXPECT_TRUE(autostart.disable()); // nothing to remove is no error
    ASSERT_TRUE(autostart.enable("/usr/bin/vaultrix"));
    EXPECT_TRUE(autostart.isEnabled());
    std::string text;
    ASSERT_TRUE(vrx::readFileBytes(autostart.file(), text));
    EXPECT_EQ(text, XdgAutostart::desktopEntry("/usr/bin/vaultrix"));
    // Enabling again overwrites the entry with the new path instead of failing.
    ASSERT_TRUE(autostart.enable("/opt/other")); // replaces
    ASSERT_TRUE(vrx::readFileBytes(autostart.file(), text));
    EXPECT_EQ(execLine(text), "\"/opt/other\"");
    EXPECT_TRUE(autostart.disable());
    EXPECT_FALSE(fs::exists(autostart.file()));
}

TEST_F(AutostartDir, FailuresAreReported) {
    // The autostart folder is a file: nothing can be created in it.
    ASSERT_TRUE(vrx::writeFileAtomically(home / "autostart", "x"));
    XdgAutostart blocked(home / "autostart" / "VRX.desktop");
    EXPECT_FALSE(blocked.enable("/usr/bin/vaultrix"));
    EXPECT_FALSE(blocked.isEnabled());

    // An entry that cannot be removed (a non-empty directory in its place).
    fs::create_directories(home / "odd" / "VRX.desktop" / "child");
    XdgAutostart odd(home / "odd" / "VRX.desktop");
    // disable reports false when the path exists but cannot be removed.
    EXPECT_FALSE(odd.disable());
    // enable fails for a newline path, matching the empty entry that desktopEntry gives for it.
    EXPECT_FALSE(XdgAutostart(home / "x" / "VRX.desktop").enable("/a\nb"));
}

} // namespace
