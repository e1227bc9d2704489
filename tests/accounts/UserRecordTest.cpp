/*
 * Tests the encrypted user record: CreateUserRecord writes an [Info] section with name, masked
 * password, hint and creation time; ReadUserRecord decrypts it with the password still masked;
 * StampLoginTime swaps in a new time and returns the old one; RewriteUserRecord replaces name,
 * password and hint while keeping other keys. The fixture fixes TZ to UTC and decrypts the stored
 * bytes itself to compare the exact text.
 */
#include "accounts/UserRecord.h"

#include "TempDir.h"
#include "common/FileUtil.h"
#include "common/IniText.h"
#include "crypto/RecordCipher.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace vrx::accounts;
using vrx::crypto::RecordCipher;

namespace {

// 4 December 2026, 09:05 and 18:30, read as UTC.
constexpr std::time_t kCreated = 1796375100;
// Adds 9 h 25 min (33900 s), so 09:05 becomes 18:30.
constexpr std::time_t kEvening = kCreated + 9 * 3600 + 25 * 60;

class UserRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::putenv(const_cast<char*>("TZ=UTC"));
        ::tzset();
    }
    // The record's plain text as it is stored.
    std::string plainText() {
        std::string bytes;
        EXPECT_TRUE(vrx::readFileBytes(userRecordPath(dir.path()), bytes));
        return vrx::IniText(cipher.decrypt(bytes, "user.usr")).text();
    }
    TempDir dir;
    RecordCipher cipher;
};

} // namespace

TEST_F(UserRecordTest, CreateWritesKeysInOrderWithMaskedPassword) {
    // The stored password is masked, 'abc' becoming 'ijk', and no plain user.ini is left beside
    // the record.
    CreateUserRecord(cipher, dir.path(), "Anna", "abc", "my cat", kCreated);
    EXPECT_EQ(plainText(), "[Info]\r\nUserName=Anna\r\nPassword=ijk\r\nHint=my cat\r\n"
                           "Time=09:05 , Dec 04 2026\r\n");
    const auto r = ReadUserRecord(cipher, dir.path());
    EXPECT_EQ(r.userName, "Anna");
    EXPECT_EQ(r.password, "ijk"); // still masked
    EXPECT_EQ(r.hint, "my cat");
    EXPECT_EQ(r.time, "09:05 , Dec 04 2026");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "user.ini"));
}

// Masking turns '(' into a blank and '*' into a double quote; both must survive untrimmed.
TEST_F(UserRecordTest, PasswordsThatMaskIntoBlanksAndQuotesRoundTrip) {
    // Each pass overwrites the same record; the trailing-blank check shows nothing is trimmed when
    // the masked value is stored or compared.
    for (const std::string password : {"(pass*", "*", "((", "a b ", "5=5", "w"}) {
        CreateUserRecord(cipher, dir.path(), "ann", password, "", kCreated);
        const auto r = ReadUserRecord(cipher, dir.path());
        EXPECT_TRUE(IsRightPassword(r, "ann", password)) << password;
        EXPECT_FALSE(IsRightPassword(r, "ann", password + " ")) << password;
    }
}

TEST_F(UserRecordTest, LoginStampKeepsPreviousStampForTheCaller) {
    CreateUserRecord(cipher, dir.path(), "Anna", "pw", "", kCreated);
    // Creation stamps put a blank before the comma and log-in stamps do not, so both formats
    // appear here.
    EXPECT_EQ(StampLoginTime(cipher, dir.path(), kEvening), "09:05 , Dec 04 2026");
    EXPECT_EQ(ReadUserRecord(cipher, dir.path()).time, "18:30, Dec 04 2026");
    EXPECT_EQ(StampLoginTime(cipher, dir.path(), kEvening + 60), "18:30, Dec 04 2026");
}

TEST_F(UserRecordTest, RewriteKeepsOtherKeysAndStampsCreationFormat) {
    vrx::IniText ini;
    ini.writeString("Info", "UserName", "Anna");
    ini.writeString("Info", "Extra", "kept");
    ini.writeString("Info", "Password", "ijk");
    ASSERT_TRUE(vrx::writeFileAtomically(userRecordPath(dir.path()), cipher.encrypt(ini.text())));
    RewriteUserRecord(cipher, dir.path(), "Anna", "new", "hint", kEvening);
    // 'new' masks to 'fm' plus byte 0x7F; Extra keeps its place, Hint and Time are appended, and
    // Time uses the creation format with the blank.
    EXPECT_EQ(plainText(), "[Info]\r\nUserName=Anna\r\nExtra=kept\r\nPassword=fm\x7f\r\n"
                           "Hint=hint\r\nTime=18:30 , Dec 04 2026\r\n");
}

TEST_F(UserRecordTest, PasswordCheck) {
    CreateUserRecord(cipher, dir.path(), "alice", "Secret", "", kCreated);
    const auto r = ReadUserRecord(cipher, dir.path());
    // The name matches case-insensitively, the password exactly.
    EXPECT_TRUE(IsRightPassword(r, "Alice", "Secret"));
    EXPECT_TRUE(IsRightPassword(r, "ALICE", "Secret"));
    EXPECT_FALSE(IsRightPassword(r, "alice", "secret"));
    EXPECT_FALSE(IsRightPassword(r, "alice", "Secret "));
    EXPECT_FALSE(IsRightPassword(r, "bob", "Secret"));
    // A record without a password accepts the empty password only.
    EXPECT_TRUE(IsRightPassword(UserRecord{"alice", "", "", ""}, "alice", ""));
    EXPECT_FALSE(IsRightPassword(UserRecord{"alice", "", "", ""}, "alice", "x"));
}

TEST_F(UserRecordTest, MissingOrDamagedRecordFailsWithoutChangingIt) {
    EXPECT_THROW(ReadUserRecord(cipher, dir.path()), vrx::crypto::CryptError);
    EXPECT_THROW(StampLoginTime(cipher, dir.path()), vrx::crypto::CryptError);
    ASSERT_TRUE(vrx::writeFileAtomically(userRecordPath(dir.path()), "not a record"));
    // Each call throws before writing, so the damaged bytes stay as they were.
    EXPECT_THROW(RewriteUserRecord(cipher, dir.path(), "a", "b", "c"), vrx::crypto::CryptError);
    std::string bytes;
    vrx::readFileBytes(userRecordPath(dir.path()), bytes);
    EXPECT_EQ(bytes, "not a record");
}
