#include "accounts/AccountForm.h"

namespace vrx::accounts {

std::string CheckAccountFields(std::string_view userName, std::string_view password,
                               std::string_view retypedPassword) {
    if (userName.empty())
        return "Please input User Name!";
    if (password.empty())
        return "Please Input PassWord!";
    if (retypedPassword.empty() || retypedPassword != password)
        return "The two passwords that you entered do not match!";
    // The record is read back with room for 127 and 511 characters: a longer name or password
    // would never match again and lock the owner out of the file.
    if (userName.size() > kMaxUserNameLength)
        return "The User Name is too long (at most 127 characters)!";
    if (password.size() > kMaxPasswordLength)
        return "The PassWord is too long (at most 511 characters)!";
    return {};
}

} // namespace vrx::accounts
