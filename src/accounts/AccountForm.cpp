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
    return {};
}

} // namespace vrx::accounts
