#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace vrx::crypto {
class RecordCipher;
}

namespace vrx::accounts {

// The owner's account record: the encrypted record file "user.usr" holding section "Info".
// Records are decrypted into memory and encrypted from memory; no plain companion file is
// written. Every function takes the directory that holds the record and throws
// crypto::CryptError when the record is missing or cannot be decrypted, and
// std::runtime_error when it cannot be written (the previous record then stays intact).
inline constexpr std::string_view kUserRecordFileName = "user.usr";
inline constexpr std::string_view kInfoSection = "Info";
inline constexpr std::string_view kUserNameKey = "UserName";
inline constexpr std::string_view kPasswordKey = "Password";
inline constexpr std::string_view kHintKey = "Hint";
inline constexpr std::string_view kTimeKey = "Time";

// Time stamp written when the account is created and when its password changes ...
inline constexpr std::string_view kRecordTimeFormat = "%H:%M , %b %d %Y";
// ... and at every successful log-in.
inline constexpr std::string_view kLoginTimeFormat = "%H:%M, %b %d %Y";

// The record's values as read back (each cut to its read length; missing keys are empty).
struct UserRecord {
    std::string userName; // up to 127 characters
    std::string password; // as stored, still masked; up to 511 characters
    std::string hint;     // up to 127 characters
    std::string time;     // up to 127 characters
};

std::filesystem::path userRecordPath(const std::filesystem::path& dir);

// The values of a record's decrypted text.
UserRecord UserRecordFromText(std::string_view plainText);

// The encrypted bytes of a new record (what CreateUserRecord writes), for a password file
// that is made from memory.
std::string MakeUserRecord(crypto::RecordCipher& cipher, std::string_view userName,
                           std::string_view password, std::string_view hint,
                           std::time_t now = std::time(nullptr));

// Writes a new record: UserName, the masked Password, Hint, Time (creation format).
void CreateUserRecord(crypto::RecordCipher& cipher, const std::filesystem::path& dir,
                      std::string_view userName, std::string_view password, std::string_view hint,
                      std::time_t now = std::time(nullptr));

// Writes the same four keys into the existing record; other keys it holds are kept.
void RewriteUserRecord(crypto::RecordCipher& cipher, const std::filesystem::path& dir,
                       std::string_view userName, std::string_view password, std::string_view hint,
                       std::time_t now = std::time(nullptr));

UserRecord ReadUserRecord(crypto::RecordCipher& cipher, const std::filesystem::path& dir);

// Sets Time to now in the log-in format and returns the previous stamp.
std::string StampLoginTime(crypto::RecordCipher& cipher, const std::filesystem::path& dir,
                           std::time_t now = std::time(nullptr));

// The typed password is right when it equals the unmasked stored one byte for byte and the
// stored user name equals the shown one without regard to case.
bool IsRightPassword(const UserRecord& record, std::string_view shownUserName,
                     std::string_view typedPassword);

} // namespace vrx::accounts
