/*
 * Tests for LoginBook, which keeps failed log-in counts, each user's last opened file and the last
 * user in a CRLF INI file. Counts live under the lower-cased name; takeFailedLogins returns the
 * count as text and writes it back as 0, while recordSuccess leaves other sections in place. The
 * raw file text is compared to pin section order and key spelling.
 */
#include "accounts/LoginBook.h"

#include "TempDir.h"
#include "common/FileUtil.h"

#include <gtest/gtest.h>

using vrx::accounts::LoginBook;

namespace {

std::string fileText(const std::filesystem::path& p) {
    std::string s;
    vrx::readFileBytes(p, s);
    return s;
}

} // namespace

TEST(LoginBook, FailedAttemptsCountUnderLowerCaseNameAndResetOnSuccess) {
    TempDir dir;
    LoginBook book(dir.path() / "setting.set");
    // Three wrong passwords for the record holding "Alice", then the right one.
    EXPECT_EQ(book.countFailedLogin("Alice"), 1);
    EXPECT_EQ(book.countFailedLogin("Alice"), 2);
    // Names that differ only in case share one counter, so the third miss gives 3.
    EXPECT_EQ(book.countFailedLogin("ALICE"), 3);
    EXPECT_EQ(book.takeFailedLogins("Alice"), "3");
    // The first take set the key to 0 instead of removing it, as the file text below shows.
    EXPECT_EQ(book.takeFailedLogins("alice"), "0");
    EXPECT_EQ(fileText(book.path()), "[Fail User Login]\r\nalice=0\r\n");
}

TEST(LoginBook, StoredCountsAreReadAsDecimalNumbers) {
    const struct {
        const char* stored;
        int next;
    } cases[] = {{"  7", 8}, {"+2", 3}, {"-3", -2}, {"abc", 1}, {"4x", 5}, {"", 1}};
    for (const auto& c : cases) {
        TempDir dir;
        vrx::IniFile ini(dir.path() / "setting.set");
        ini.writeString("Fail User Login", "bob", c.stored);
        LoginBook book(ini.path());
        EXPECT_EQ(book.countFailedLogin("Bob"), c.next) << c.stored;
    }
}

TEST(LoginBook, MissingCountShowsZero) {
    TempDir dir;
    LoginBook book(dir.path() / "setting.set");
    EXPECT_EQ(book.takeFailedLogins("carol"), "0");
}

TEST(LoginBook, SuccessRecordsUserAndFile) {
    TempDir dir;
    LoginBook book(dir.path() / "setting.set");
    vrx::IniFile(book.path()).writeString("Setting", "AutoBackup", "1");
    book.recordSuccess("Anna", "/data/Anna.vrx");
    book.recordSuccess("bob", "/data/bob.vrx");
    // The list keeps the key spelling of the first entry, Anna, but takes the newer path, while
    // the last-user section stores the name exactly as passed.
    book.recordSuccess("anna", "/data/second/anna.vrx"); // same name, another file
    EXPECT_EQ(book.successPath("ANNA"), "/data/second/anna.vrx");
    EXPECT_EQ(book.successPath("bob"), "/data/bob.vrx");
    EXPECT_EQ(book.successPath("nobody"), "");
    EXPECT_EQ(book.lastUserName(), "anna");
    EXPECT_EQ(book.lastFilePath(), "/data/second/anna.vrx");
    EXPECT_EQ(fileText(book.path()), "[Setting]\r\nAutoBackup=1\r\n"
                                     "[Success Login List]\r\nAnna=/data/second/anna.vrx\r\n"
                                     "bob=/data/bob.vrx\r\n"
                                     "[Last Login User]\r\nUserName=anna\r\n"
                                     "FilePath=/data/second/anna.vrx\r\n");
}
