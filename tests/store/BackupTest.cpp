/*
 * Tests the backup commands. BackupPasswordFile copies the open password file into the directory
 * named by the BackupPath setting, or into the default directory when that setting is empty, under
 * a name built from the user and the local date. AutoBackupOnExit does the same copy only when the
 * AutoBackup setting allows it. Each test gets a fresh temporary directory, a settings file inside
 * it and a password file holding "VRX first". Results are checked through ok(), the user-facing
 * message and the reason code.
 */
#include "store/Backup.h"
#include "TempDir.h"
#include "common/IniFile.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace vrx::store;
using vrx::IniFile;
using vrx::test::readFile;
using vrx::test::TempDir;
using vrx::test::writeFile;

namespace {

// Builds the time_t for 12:00 local time on the given date. tm_isdst = -1 lets mktime decide on
// daylight saving. Noon leaves a one-hour shift (day + 3600) on the same calendar day, so the
// backup name stays the same.
std::time_t localNoon(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// Members are built in declaration order, so tmp exists before settings and the paths that are
// formed from it.
class BackupTest : public ::testing::Test {
protected:
    TempDir tmp;
    IniFile settings{tmp / "setting.set"};
    fs::path file = tmp / "Data/anna.vrx";
    fs::path defaultDir = tmp / "Backup";
    // Runs before every test, so each backup starts from the same file content.
    void SetUp() override { writeFile(file, "VRX first"); }
};

TEST_F(BackupTest, OneCopyPerUserAndDayHoldingTheLatest) {
    settings.writeString("Setting", "BackupPath", (tmp / "Saved").string());
    // 2026-12-04 gives the name "anna-Dec-04-2026.vrx": the month as a three-letter abbreviation,
    // then a two-digit day, then the year.
    const auto day = localNoon(2026, 12, 4);
    const auto r = BackupPasswordFile(file, "anna", settings, defaultDir, day);
    const std::string target = (tmp / "Saved" / "anna-Dec-04-2026.vrx").string();
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.message, "Backup password file to " + target + " successfully!");

    writeFile(file, "VRX second");
    // 13:00 on the same day maps to the same target, so this copy must replace the first one
    // rather than add a second file.
    EXPECT_TRUE(BackupPasswordFile(file, "anna", settings, defaultDir, day + 3600).ok());
    EXPECT_EQ(readFile(target), "VRX second");
    EXPECT_TRUE(
        BackupPasswordFile(file, "anna", settings, defaultDir, localNoon(2026, 12, 5)).ok());
    EXPECT_EQ(readFile(tmp / "Saved/anna-Dec-05-2026.vrx"), "VRX second");
}

TEST_F(BackupTest, ReportsNoOpenFileAndFailedCopies) {
    // An empty path and an empty user together are reported as no signed-in session, with a reason
    // code callers can test.
    const auto none = BackupPasswordFile("", "", settings, defaultDir);
    EXPECT_FALSE(none.ok());
    EXPECT_EQ(none.message, "Please open Vaultrix and sign in!");
    EXPECT_EQ(none.reason, Result::Reason::NotSignedIn);

    // A regular file where the backup directory should be makes the copy fail. Appending "" gives
    // the path a trailing separator, which the message includes.
    writeFile(tmp / "blocker", "a file, not a directory");
    settings.writeString("Setting", "BackupPath", (tmp / "blocker").string());
    const auto failed = BackupPasswordFile(file, "anna", settings, defaultDir);
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.message,
              "failed to backup password file to " + (tmp / "blocker" / "").string() + "!");

    settings.writeString("Setting", "BackupPath", (tmp / "Saved").string());
    // A user name that climbs out of the directory must be refused, and nothing named after it may
    // appear anywhere under tmp.
    EXPECT_FALSE(BackupPasswordFile(file, "../escape", settings, defaultDir).ok());
    for (const auto& e : fs::directory_iterator(tmp.path()))
        EXPECT_EQ(e.path().filename().string().find("escape"), std::string::npos);
}

TEST_F(BackupTest, ExitBackupFollowsTheSwitchAndDefaultsLikeTheCommand) {
    const auto day = localNoon(2027, 1, 9);
    const auto expected = defaultDir / "anna-Jan-09-2027.vrx";
    // Only "1", or a missing key, turns the exit backup on: "0" and "yes" both leave it off. An
    // empty user also stops it, and no file may result from any of these.
    settings.writeString("Setting", "AutoBackup", "0");
    EXPECT_FALSE(AutoBackupOnExit(file, "anna", settings, defaultDir, day));
    settings.writeString("Setting", "AutoBackup", "yes");
    EXPECT_FALSE(AutoBackupOnExit(file, "anna", settings, defaultDir, day));
    settings.writeString("Setting", "AutoBackup", "1");
    EXPECT_FALSE(AutoBackupOnExit(file, "", settings, defaultDir, day));
    EXPECT_FALSE(fs::exists(expected));

    settings.deleteKey("Setting", "AutoBackup"); // missing counts as on
    EXPECT_TRUE(AutoBackupOnExit(file, "anna", settings, defaultDir, day));
    EXPECT_EQ(readFile(expected), "VRX first");

    // An empty directory setting means the default one, not the file system's root.
    writeFile(file, "VRX second");
    settings.writeString("Setting", "BackupPath", "");
    EXPECT_TRUE(AutoBackupOnExit(file, "anna", settings, defaultDir, day));
    EXPECT_EQ(readFile(expected), "VRX second");
    // The manual command falls back to the same default directory, so its message names the same
    // file.
    const auto manual = BackupPasswordFile(file, "anna", settings, defaultDir, day);
    EXPECT_EQ(manual.message, "Backup password file to " + expected.string() + " successfully!");
}

} // namespace
