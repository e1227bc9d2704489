/*
 * Tests log-in against a sealed password file. SetUp creates it through PasswordFile with a fresh
 * SealKey, whose header carries a salt and the hint; open() reads it from a second Workspace,
 * where the staged log-in is handed to a callback that accepts or refuses typed passwords and
 * counts misses in the shared LoginBook. A password change re-keys the file on the next save,
 * unless it was unsealed first, which keeps the legacy format.
 */
#include "TempDir.h"
#include "accounts/Login.h"
#include "accounts/PasswordChange.h"
#include "accounts/UserRecord.h"
#include "crypto/RecordCipher.h"
#include "crypto/SealedFile.h"
#include "store/PasswordFile.h"
#include "store/Workspace.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace vrx::accounts;
using vrx::crypto::KdfParams;
using vrx::crypto::SealKey;
namespace fs = std::filesystem;

namespace {

// A cost of 1 and the minimum memory limit keep each key derivation quick.
const KdfParams kFast{1, vrx::crypto::kMinMemlimit};

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SealedLoginTest : public ::testing::Test {
protected:
    TempDir dir;
    vrx::crypto::RecordCipher cipher;
    LoginBook book{dir.path() / "setting.set"};
    vrx::store::Workspace ws{dir.path() / "run"};
    // Built from ws and cipher, so those members must stay declared above it.
    vrx::store::PasswordFile file{ws, cipher};
    fs::path path;

    void SetUp() override {
        const auto r =
            file.CreatePasswordFile("Alice", MakeUserRecord(cipher, "Alice", "Secret", "the cat"),
                                    dir.path() / "Data", {}, SealKey::fresh("Secret", kFast));
        ASSERT_TRUE(r.ok()) << r.message;
        path = file.currentPath();
    }

    // Opens the file in another Workspace typing each of `tries` in turn, as the log-in
    // dialog does until one is right; returns how many were refused and the messages.
    struct Outcome {
        bool opened = false;
        int refused = 0;
        std::string message;
        std::string hint;
    };
    // A fresh TempDir and Workspace for each call keep nothing staged between opens; opened
    // reflects whether the whole open reported ok, which the tests see only after the callback
    // accepted a try.
    Outcome open(const std::vector<std::string>& tries) {
        TempDir other;
        vrx::store::Workspace ws2{other.path() / "run"};
        vrx::store::PasswordFile second{ws2, cipher};
        Outcome o;
        o.opened = second
                       .OpenPasswordFile(path,
                                         [&](const vrx::store::StagedLogin& staged) {
                                             // The hint comes from the staged header, before any
                                             // password is tried.
                                             o.hint = PasswordHintText(staged);
                                             for (const auto& typed : tries) {
                                                 if (CheckLogin(staged, typed, book))
                                                     return true;
                                                 ++o.refused;
                                                 o.message = WrongPasswordMessage(staged);
                                             }
                                             return false;
                                         })
                       .ok();
        return o;
    }
};

TEST_F(SealedLoginTest, WrongPasswordsCountAsFailedLogInsWithTheOneSealedMessage) {
    const auto o = open({"secret", "Secret ", "Secret"});
    EXPECT_TRUE(o.opened);
    EXPECT_EQ(o.refused, 2);
    EXPECT_EQ(o.message, kSealedLoginFailedMessage);
    EXPECT_EQ(o.hint, "the cat");
    EXPECT_EQ(book.takeFailedLogins("alice"), "2");
}

TEST_F(SealedLoginTest, ChangedPasswordReKeysAndTheOldOneOpensNothingSavedAfter) {
    // Salt taken before the change, to show the save writes a new one.
    const auto saltBefore = vrx::crypto::readSealedHeader(bytesOf(path)).salt;
    ChangeAccessPassword(cipher, file, "Alice", "N3w", "dog", kFast);
    // The new key reaches the file only when it is saved.
    ASSERT_TRUE(file.SavePasswordFile().ok());
    const auto header = vrx::crypto::readSealedHeader(bytesOf(path));
    EXPECT_NE(header.salt, saltBefore);
    EXPECT_EQ(header.hint, "dog");
    EXPECT_FALSE(open({"Secret"}).opened);
    EXPECT_TRUE(open({"N3w"}).opened);
    // The record agrees, so unlocking the open file checks the new password too.
    EXPECT_TRUE(CheckLogin(cipher, ws.root(), "Alice", "N3w", book));
}

TEST_F(SealedLoginTest, PasswordChangeOfALegacyFileKeepsItLegacy) {
    file.unseal();
    ASSERT_TRUE(file.SavePasswordFile().ok());
    ChangeAccessPassword(cipher, file, "Alice", "N3w", "", kFast);
    ASSERT_TRUE(file.SavePasswordFile().ok());
    EXPECT_FALSE(file.isSealed());
    // A legacy file starts with the bytes "VRX".
    EXPECT_EQ(bytesOf(path).substr(0, 3), "VRX");
    EXPECT_TRUE(open({"N3w"}).opened);
}

} // namespace
