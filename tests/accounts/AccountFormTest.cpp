/*
 * Table tests for CheckAccountFields, which returns the message of the first failing check on
 * name, password and retype, or an empty string when all pass, and refuses fields longer than the
 * record can hold.
 */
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
    // Row two shows the password check runs before the retype match, and the last three mismatches
    // show the match is exact: case and a trailing blank both count.
    for (const auto& c : cases)
        EXPECT_EQ(vrx::accounts::CheckAccountFields(c.name, c.password, c.retype), c.message)
            << c.name << "/" << c.password << "/" << c.retype;
}

TEST(AccountForm, RefusesWhatTheRecordCannotGiveBackWhole) {
    using vrx::accounts::CheckAccountFields;
    const std::string name127(127, 'n'), password511(511, 'p');
    EXPECT_EQ(CheckAccountFields(name127, password511, password511), "");
    EXPECT_EQ(CheckAccountFields(name127 + "n", "pw", "pw"),
              "The User Name is too long (at most 127 characters)!");
    EXPECT_EQ(CheckAccountFields("ann", password511 + "p", password511 + "p"),
              "The PassWord is too long (at most 511 characters)!");
}
