/*
 * Reads and writes the encrypted account record and decides whether a typed password matches it.
 * Each change decrypts the whole record into an IniText, edits keys of section Info, and encrypts
 * the whole text back over the file through replaceFile. Creation builds the text from empty
 * instead. Time stamps are formatted from local time, and the password reaches the record only
 * through MaskPassword.
 */
#include "accounts/UserRecord.h"

#include "accounts/UserName.h"
#include "common/EnglishTime.h"
#include "common/FileUtil.h"
#include "common/IniText.h"
#include "crypto/RecordCipher.h"
#include "store/MaskPassword.h"

#include <stdexcept>

namespace vrx::accounts {

namespace fs = std::filesystem;

namespace {

// These read lengths equal kMaxUserNameLength and kMaxPasswordLength, which the account form
// enforces, so accepted values come back whole.
constexpr std::size_t kNameLength = 127;
constexpr std::size_t kPasswordLength = 511;

IniText decryptRecord(crypto::RecordCipher& cipher, const fs::path& dir) {
    const auto path = userRecordPath(dir);
    std::string bytes;
    // A missing or unreadable file is reported as a CryptError, the same type used when the record
    // cannot be decrypted.
    if (!readFileBytes(path, bytes))
        throw crypto::CryptError("FileCrypt ERROR: Cannot open File " + path.string() + "!");
    // The decrypted text ends in zero padding, which IniText stops at.
    return IniText(cipher.decrypt(bytes, path.string()));
}

// The record lies in the Workspace (or its staging area), which is scratch: the durable copy
// is the password file, flushed when it is saved.
void encryptRecord(crypto::RecordCipher& cipher, const fs::path& dir, const IniText& ini) {
    const auto path = userRecordPath(dir);
    std::string error;
    if (!replaceFile(path, cipher.encrypt(ini.text()), &error))
        throw std::runtime_error(error);
}

std::string localStamp(std::string_view format, std::time_t now) {
    std::tm local{};
    // localtime_r writes into this local tm rather than into a shared static buffer.
    localtime_r(&now, &local);
    return formatEnglishTime(format, local);
}

void writeAccountKeys(IniText& ini, std::string_view userName, std::string_view password,
                      std::string_view hint, std::time_t now) {
    ini.writeString(kInfoSection, kUserNameKey, userName);
    // Only the masked form is stored; IsRightPassword applies MaskPassword to the stored value
    // again when comparing.
    ini.writeString(kInfoSection, kPasswordKey, store::MaskPassword(password));
    ini.writeString(kInfoSection, kHintKey, hint);
    ini.writeString(kInfoSection, kTimeKey, localStamp(kRecordTimeFormat, now));
}

} // namespace

fs::path userRecordPath(const fs::path& dir) {
    return dir / kUserRecordFileName;
}

std::string MakeUserRecord(crypto::RecordCipher& cipher, std::string_view userName,
                           std::string_view password, std::string_view hint, std::time_t now) {
    IniText ini;
    writeAccountKeys(ini, userName, password, hint, now);
    return cipher.encrypt(ini.text());
}

void CreateUserRecord(crypto::RecordCipher& cipher, const fs::path& dir, std::string_view userName,
                      std::string_view password, std::string_view hint, std::time_t now) {
    std::string error;
    if (!replaceFile(userRecordPath(dir), MakeUserRecord(cipher, userName, password, hint, now),
                     &error))
        throw std::runtime_error(error);
}

void RewriteUserRecord(crypto::RecordCipher& cipher, const fs::path& dir, std::string_view userName,
                       std::string_view password, std::string_view hint, std::time_t now) {
    // Decrypting first keeps every key other than the four rewritten ones, and a record that
    // cannot be decrypted throws before anything is written.
    auto ini = decryptRecord(cipher, dir);
    writeAccountKeys(ini, userName, password, hint, now);
    encryptRecord(cipher, dir, ini);
}

UserRecord ReadUserRecord(crypto::RecordCipher& cipher, const fs::path& dir) {
    return UserRecordFromText(decryptRecord(cipher, dir).text());
}

UserRecord UserRecordFromText(std::string_view plainText) {
    const IniText ini(plainText);
    UserRecord r;
    r.userName = ini.getString(kInfoSection, kUserNameKey, "", kNameLength);
    r.password = ini.getString(kInfoSection, kPasswordKey, "", kPasswordLength);
    r.hint = ini.getString(kInfoSection, kHintKey, "", kNameLength);
    // Hint and Time are both read with the name length, 127.
    r.time = ini.getString(kInfoSection, kTimeKey, "", kNameLength);
    return r;
}

std::string StampLoginTime(crypto::RecordCipher& cipher, const fs::path& dir, std::time_t now) {
    auto ini = decryptRecord(cipher, dir);
    // Read before the overwrite, so the caller gets the stamp of the previous log-in, or an empty
    // string when Time was missing.
    auto previous = ini.getString(kInfoSection, kTimeKey, "", kNameLength);
    ini.writeString(kInfoSection, kTimeKey, localStamp(kLoginTimeFormat, now));
    encryptRecord(cipher, dir, ini);
    return previous;
}

bool IsRightPassword(const UserRecord& record, std::string_view shownUserName,
                     std::string_view typedPassword) {
    // The password bytes must match exactly, while only the name ignores case: a stored "ADMIN"
    // accepts a shown "admin".
    return store::MaskPassword(record.password) == typedPassword &&
           sameUserName(record.userName, shownUserName);
}

} // namespace vrx::accounts
