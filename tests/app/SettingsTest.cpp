/*
 * Tests Settings, which keeps flags, two paths and a length in a setting.set text file with a
 * [Setting] section and CRLF line ends. Each test gets a new unique directory under the system
 * temp directory as home, made in SetUp and removed with all its contents in TearDown. settings()
 * builds a new Settings on home/setting.set with home/Data and home/Backup as the default paths.
 * write and read plant and inspect the raw file text.
 */
#include "session/Settings.h"
#include "common/FileSystem.h"
#include "common/FileUtil.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using vrx::app::Settings;

namespace {

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(vrx::makeUniqueDirectory(fs::temp_directory_path(), "vrx-settings-", home));
    }
    void TearDown() override { fs::remove_all(home); }

    Settings settings() const {
        return Settings(home / "setting.set", home / "Data", home / "Backup");
    }
    void write(const std::string& text) const {
        // An ASSERT in a void helper only leaves the helper, not the test, so the calling test
        // goes on after a failed write.
        ASSERT_TRUE(vrx::writeFileAtomically(home / "setting.set", text));
    }
    std::string read() const {
        std::string text;
        vrx::readFileBytes(home / "setting.set", text);
        return text;
    }

    fs::path home;
};

TEST_F(SettingsFile, FirstStartWritesTheSixKeysAndCreatesTheDirectories) {
    // setting.set lives in a directory that does not exist yet (per-user configuration).
    Settings s(home / "cfg" / "setting.set", home / "Data", home / "Backup");
    EXPECT_TRUE(s.createWithDefaultsIfMissing());
    std::string text;
    ASSERT_TRUE(vrx::readFileBytes(home / "cfg" / "setting.set", text));
    // The first start writes the four flags as 1, then both default paths, each line ended by
    // CRLF.
    EXPECT_EQ(text, "[Setting]\r\nAutoBackup=1\r\nLoadFile=1\r\nClearClip=1\r\nStartup=1\r\n"
                    "PasswordPath=" +
                        (home / "Data").string() + "\r\nBackupPath=" + (home / "Backup").string() +
                        "\r\n");
    EXPECT_TRUE(fs::is_directory(home / "Data"));
    EXPECT_TRUE(fs::is_directory(home / "Backup"));
}

TEST_F(SettingsFile, SecondStartLeavesAnEditedFileAlone) {
    const std::string edited = "[Setting]\r\nLoadFile=0\r\n";
    write(edited);
    // An existing file returns false and is left untouched, and the Data directory is not made:
    // directories come only with a newly created file.
    EXPECT_FALSE(settings().createWithDefaultsIfMissing());
    EXPECT_EQ(read(), edited);
    EXPECT_FALSE(fs::exists(home / "Data"));
}

TEST_F(SettingsFile, FirstStartInAnUnwritablePlaceFailsAndReadersUseDefaults) {
    ASSERT_TRUE(vrx::writeFileAtomically(home / "blocker", "x"));
    // home/blocker is a regular file, so no directory can be made under it and the file cannot be
    // written. The readers still give their defaults, and a setter reports the failed write.
    Settings s(home / "blocker" / "setting.set", home / "Data", home / "Backup");
    EXPECT_FALSE(s.createWithDefaultsIfMissing());
    EXPECT_TRUE(s.loadFile());
    EXPECT_EQ(s.passwordPath(), (home / "Data").string());
    EXPECT_FALSE(s.setLoadFile(false));
}

TEST_F(SettingsFile, FlagsCountOnlyAFirstCharacterOne) {
    struct Case {
        const char* line; // the AutoBackup line, or none
        bool on;
    };
    // A flag is on only when its value starts with '1' ("10" counts, "yes" does not), an empty
    // value is off, a missing line keeps the default on, and the key is matched ignoring case.
    const Case cases[] = {{"AutoBackup=1", true},    {"AutoBackup=10", true},
                          {"AutoBackup=yes", false}, {"AutoBackup=0", false},
                          {"AutoBackup=", false},    {"", true},
                          {"autobackup=1", true}};
    for (const auto& c : cases) {
        write(std::string("[Setting]\r\n") + c.line + "\r\n");
        EXPECT_EQ(settings().autoBackup(), c.on) << c.line;
    }
    fs::remove(home / "setting.set");
    const auto s = settings();
    EXPECT_TRUE(s.autoBackup() && s.loadFile() && s.clearClip() && s.startup());
    EXPECT_FALSE(s.hintSuppressed()); // "ShowHint" missing: the hint is shown
}

TEST_F(SettingsFile, PathAndLengthReadersHaveTheirOwnDefaults) {
    auto s = settings();
    EXPECT_EQ(s.passwordPath(), (home / "Data").string());
    EXPECT_EQ(s.backupPath(), (home / "Backup").string());
    // exitBackupPath has no default: it is empty until BackupPath is stored, and then it reads the
    // stored value, as the "/b" check below shows.
    EXPECT_EQ(s.exitBackupPath(), "");
    EXPECT_EQ(s.userLength(), 5);

    const std::string longPath = "/" + std::string(300, 'p');
    ASSERT_TRUE(s.setPasswordPath(longPath));
    ASSERT_TRUE(s.setBackupPath("/b"));
    ASSERT_TRUE(s.setUserLength(3));
    // The 301-character path comes back cut to its first 259 characters.
    EXPECT_EQ(s.passwordPath(), longPath.substr(0, 259));
    EXPECT_EQ(s.exitBackupPath(), "/b");
    EXPECT_EQ(s.userLength(), 3);
    EXPECT_NE(read().find("UserLength=3\r\n"), std::string::npos);

    // A line break would plant keys of its own in the file.
    EXPECT_FALSE(s.setBackupPath("/b\nStartup=0"));
    // The refused setter leaves the stored value and adds no Startup key.
    EXPECT_EQ(s.backupPath(), "/b");
    EXPECT_TRUE(s.startup());
}

} // namespace
