/*
 * Decides log-in attempts and does the bookkeeping after a sign-in. The record overloads compare
 * the typed password through IsRightPassword, and the path overload first decrypts the record from
 * disk. The staged overload chooses by the form of the file. Every refusal counts one failed
 * attempt in the LoginBook, and RecordLogin runs once a sign-in has succeeded.
 */
#include "accounts/Login.h"

namespace vrx::accounts {

bool CheckLogin(const UserRecord& record, std::string_view shownUserName,
                std::string_view typedPassword, LoginBook& book) {
    if (IsRightPassword(record, shownUserName, typedPassword))
        return true;
    // The count goes under the stored name, not the shown one, so it lands on the record's account
    // whatever case was typed in the dialog.
    book.countFailedLogin(record.userName);
    return false;
}

bool CheckLogin(crypto::RecordCipher& cipher, const std::filesystem::path& recordDir,
                std::string_view shownUserName, std::string_view typedPassword, LoginBook& book) {
    return CheckLogin(ReadUserRecord(cipher, recordDir), shownUserName, typedPassword, book);
}

bool CheckLogin(const store::StagedLogin& staged, std::string_view typedPassword, LoginBook& book) {
    if (!staged.sealed)
        return CheckLogin(UserRecordFromText(staged.userRecordPlain), staged.userName,
                          typedPassword, book);
    // For a sealed file the staged plain record is not consulted; the password is judged by unseal
    // alone.
    if (staged.unseal(typedPassword))
        return true;
    book.countFailedLogin(staged.userName);
    return false;
}

std::string_view WrongPasswordMessage(const store::StagedLogin& staged) {
    return staged.sealed ? kSealedLoginFailedMessage : kWrongPasswordMessage;
}

std::string PasswordHintText(const UserRecord& record) {
    return record.hint.empty() ? std::string(kNoHintMessage) : record.hint;
}

std::string PasswordHintText(const store::StagedLogin& staged) {
    if (!staged.sealed)
        return PasswordHintText(UserRecordFromText(staged.userRecordPlain));
    return staged.hint.empty() ? std::string(kNoHintMessage) : staged.hint;
}

LoginSummary RecordLogin(crypto::RecordCipher& cipher, const std::filesystem::path& workspaceDir,
                         std::string_view userName, std::string_view filePath, LoginBook& book,
                         std::time_t now) {
    LoginSummary s;
    // The stamp comes first: if the record cannot be read or written this throws before the book
    // is touched.
    s.previousLoginTime = StampLoginTime(cipher, workspaceDir, now);
    book.recordSuccess(userName, filePath);
    s.failedLogins = book.takeFailedLogins(userName);
    return s;
}

} // namespace vrx::accounts
