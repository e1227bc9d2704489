/*
 * Tests the log-in flow over a user record on disk: CheckLogin compares a typed password and
 * counts each miss in the LoginBook, and RecordLogin, called after a good check, takes the failed
 * count, updates the book and stamps the record, returning the previous stamp.
 */
#include "accounts/Login.h"

#include "TempDir.h"
#include "accounts/UserRecord.h"
#include "crypto/RecordCipher.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace vrx::accounts;

namespace {

constexpr std::time_t kCreated = 1796375100; // 4 December 2026 09:05 UTC

class LoginTest : public ::testing::Test {
protected:
    // putenv keeps the pointer it is given, so a literal is used; tzset makes the UTC zone take
    // effect before any stamp is formatted.
    void SetUp() override {
        ::putenv(const_cast<char*>("TZ=UTC"));
        ::tzset();
        CreateUserRecord(cipher, dir.path(), "Alice", "Secret", "", kCreated);
    }
    TempDir dir;
    vrx::crypto::RecordCipher cipher;
    // Members initialise in declaration order, so dir exists before book takes its path.
    LoginBook book{dir.path() / "setting.set"};
};

} // namespace

TEST_F(LoginTest, ThreeWrongPasswordsThenTheRightOneShowThreeAndLeaveZero) {
    for (const char* wrong : {"secret", "Secret ", ""})
        EXPECT_FALSE(CheckLogin(cipher, dir.path(), "Alice", wrong, book)) << wrong;
    ASSERT_TRUE(CheckLogin(cipher, dir.path(), "alice", "Secret", book));
    // Sixty seconds after creation: the record's new stamp reads 09:06 while the returned previous
    // one is the creation time.
    const auto s = RecordLogin(cipher, dir.path(), "Alice", "/d/Alice.vrx", book, kCreated + 60);
    EXPECT_EQ(s.failedLogins, "3");
    EXPECT_EQ(s.previousLoginTime, "09:05 , Dec 04 2026");
    vrx::IniFile settings(book.path());
    EXPECT_EQ(settings.getString("Fail User Login", "alice", "?"), "0");
    EXPECT_EQ(settings.getString("Success Login List", "Alice", "?"), "/d/Alice.vrx");
    EXPECT_EQ(settings.getString("Last Login User", "UserName", "?"), "Alice");
    EXPECT_EQ(settings.getString("Last Login User", "FilePath", "?"), "/d/Alice.vrx");
    EXPECT_EQ(ReadUserRecord(cipher, dir.path()).time, "09:06, Dec 04 2026");
}

TEST_F(LoginTest, CancelledAttemptsAreShownAtTheNextSignIn) {
    EXPECT_FALSE(CheckLogin(cipher, dir.path(), "Alice", "x", book));
    // ... another run, another file of an owner with the same name.
    TempDir other;
    // Counts are keyed by lower-cased name only, so the miss against the first record's file adds
    // to this owner's count, giving 2.
    CreateUserRecord(cipher, other.path(), "ALICE", "pw", "", kCreated);
    EXPECT_FALSE(CheckLogin(cipher, other.path(), "ALICE", "x", book));
    ASSERT_TRUE(CheckLogin(cipher, other.path(), "ALICE", "pw", book));
    EXPECT_EQ(RecordLogin(cipher, other.path(), "ALICE", "/b.vrx", book).failedLogins, "2");
}

TEST_F(LoginTest, HintText) {
    EXPECT_EQ(PasswordHintText(ReadUserRecord(cipher, dir.path())), "No Password Hint");
    RewriteUserRecord(cipher, dir.path(), "Alice", "Secret", "the usual");
    EXPECT_EQ(PasswordHintText(ReadUserRecord(cipher, dir.path())), "the usual");
}
