#pragma once

#include "accounts/LoginBook.h"
#include "accounts/UserRecord.h"
#include "store/PasswordFile.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace vrx::accounts {

inline constexpr std::string_view kLoginCaption = "Vaultrix";
inline constexpr std::string_view kWrongPasswordMessage =
    "Type your password correctly. Passwords are case-sensitive!";
// A sealed file cannot tell a wrong password from a changed byte; both get this one text.
inline constexpr std::string_view kSealedLoginFailedMessage =
    "The access password is wrong, or the password file was changed or damaged. Passwords "
    "are case-sensitive!";
inline constexpr std::string_view kHintCaption = "Your Password Hint:";
inline constexpr std::string_view kNoHintMessage = "No Password Hint";

// OK of the log-in dialog: checks `typedPassword` against the account record (the staged one
// while a file is being opened, the Workspace's when re-authenticating).
// A wrong password counts one more failed attempt under the stored user name and returns
// false; the caller then shows kWrongPasswordMessage. Throws as ReadUserRecord does.
bool CheckLogin(const UserRecord& record, std::string_view shownUserName,
                std::string_view typedPassword, LoginBook& book);
bool CheckLogin(crypto::RecordCipher& cipher, const std::filesystem::path& recordDir,
                std::string_view shownUserName, std::string_view typedPassword, LoginBook& book);

// OK of the log-in dialog while a file is being opened, for both forms of the file: a legacy
// file checks the staged account record as above; a sealed one tries to decrypt the file
// with the password, and a failure counts one more failed attempt under the owner's name
// from its header. Throws as ReadUserRecord does, std::bad_alloc when the key's memory
// cannot be had.
bool CheckLogin(const store::StagedLogin& staged, std::string_view typedPassword, LoginBook& book);

// The text to show when CheckLogin of `staged` said no.
std::string_view WrongPasswordMessage(const store::StagedLogin& staged);

// The text of the hint box: the stored hint, or kNoHintMessage when it is empty.
std::string PasswordHintText(const UserRecord& record);
std::string PasswordHintText(const store::StagedLogin& staged);

// What the main window shows after a sign-in.
struct LoginSummary {
    std::string previousLoginTime; // the record's stamp before this log-in
    std::string failedLogins;      // failed attempts counted since the last sign-in
};

// Bookkeeping after a successful sign-in to `filePath` (also after account creation): stamps
// the record in `workspaceDir`, records the user and the file in setting.set and takes the
// failed-attempt count, which is "0" again afterwards. The user list and the tree are the
// caller's.
LoginSummary RecordLogin(crypto::RecordCipher& cipher, const std::filesystem::path& workspaceDir,
                         std::string_view userName, std::string_view filePath, LoginBook& book,
                         std::time_t now = std::time(nullptr));

} // namespace vrx::accounts
