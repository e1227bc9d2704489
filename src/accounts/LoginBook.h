#pragma once

#include "common/IniFile.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace vrx::accounts {

// The log-in bookkeeping kept in setting.set: failed attempts per user name, the file each
// user last signed in to, and the last successful sign-in. Every call reads and writes the
// file anew; a file that cannot be written is ignored, as with every other setting.
class LoginBook {
public:
    static constexpr std::string_view kFailSection = "Fail User Login";
    static constexpr std::string_view kSuccessSection = "Success Login List";
    static constexpr std::string_view kLastSection = "Last Login User";
    static constexpr std::string_view kLastUserKey = "UserName";
    static constexpr std::string_view kLastPathKey = "FilePath";
    static constexpr std::size_t kUserNameLength = 127;
    static constexpr std::size_t kPathLength = 259;

    explicit LoginBook(std::filesystem::path settingsFile) : file_(std::move(settingsFile)) {}

    // One more failed attempt for the account whose record holds `storedUserName`; the count
    // is kept under that name in lower case. Returns the new count.
    int countFailedLogin(std::string_view storedUserName);

    // The count of failed attempts as stored for `userName` ("0" when missing), which the
    // caller shows; the stored count is then set to "0".
    std::string takeFailedLogins(std::string_view userName);

    // Records a successful sign-in (or account creation) of `userName` to `filePath`.
    void recordSuccess(std::string_view userName, std::string_view filePath);

    // The file `userName` last signed in to; empty when none is recorded.
    std::string successPath(std::string_view userName) const;
    std::string lastUserName() const;
    std::string lastFilePath() const;

    const std::filesystem::path& path() const { return file_.path(); }

private:
    IniFile file_;
};

} // namespace vrx::accounts
