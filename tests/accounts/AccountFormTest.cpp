#include "accounts/AccountForm.h"

#include <gtest/gtest.h>

TEST(AccountForm, ChecksRunInOrder) {
    const struct {
        const char *name, *password, *retype, *message;
    } cases[] = {
        {"", "", "", "Please input User Name!"},
        {"ann", "", "x", "Please Input PassWord!"},
        {"ann", "secret", "", "The two passwords that you entered do not match!"},
        {"ann", "secret", "Secret", "The two passwords that you entered do not match!"},
        {"ann", "secret", "secret ", "The two passwords that you entered do not match!"},
        {"ann", "secret", "secret", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vrx::accounts::CheckAccountFields(c.name, c.password, c.retype), c.message)
            << c.name << "/" << c.password << "/" << c.retype;
}
