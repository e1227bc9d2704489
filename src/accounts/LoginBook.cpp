/*
 * Keeps per-user log-in bookkeeping in an INI settings file. Each method loads the whole file,
 * then reads or changes its keys, and the changing ones save it again. No state is held between
 * calls, so each call sees the writes of the calls before it.
 */
#include "accounts/LoginBook.h"

#include "accounts/UserName.h"

#include <limits>

namespace vrx::accounts {

int LoginBook::countFailedLogin(std::string_view storedUserName) {
    const auto key = lowerUserName(storedUserName);
    auto ini = file_.load();
    // Taken as a decimal number; text without leading digits counts as 0.
    const int stored = ini.getInt(kFailSection, key, 0);
    // Saturates instead of overflowing: a stored 2147483647 stays 2147483647, while a stored 4
    // becomes 5.
    const int count = stored < std::numeric_limits<int>::max() ? stored + 1 : stored;
    ini.writeString(kFailSection, key, std::to_string(count));
    file_.save(ini);
    return count;
}

std::string LoginBook::takeFailedLogins(std::string_view userName) {
    auto ini = file_.load();
    // Returned as the stored text, not parsed, then reset to "0" so the next sign-in shows only
    // new failures.
    auto shown = ini.getString(kFailSection, userName, "0", kUserNameLength);
    ini.writeString(kFailSection, userName, "0");
    file_.save(ini);
    return shown;
}

void LoginBook::recordSuccess(std::string_view userName, std::string_view filePath) {
    auto ini = file_.load();
    ini.writeString(kSuccessSection, userName, filePath);
    ini.writeString(kLastSection, kLastUserKey, userName);
    ini.writeString(kLastSection, kLastPathKey, filePath);
    file_.save(ini);
}

std::string LoginBook::successPath(std::string_view userName) const {
    return file_.getString(kSuccessSection, userName, "", kUserNameLength);
}

std::string LoginBook::lastUserName() const {
    return file_.getString(kLastSection, kLastUserKey, "", kUserNameLength);
}

std::string LoginBook::lastFilePath() const {
    return file_.getString(kLastSection, kLastPathKey, "", kPathLength);
}

} // namespace vrx::accounts
