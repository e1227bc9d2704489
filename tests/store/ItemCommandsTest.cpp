/*
 * Tests item editing: CheckItemForm checks the fields in order and enforces length limits,
 * TargetGroup picks the group a selection points to, and AddItem and ModifyItem write encrypted
 * .itm files through a RecordCipher. The fixture prepares group Bank with items Home and Work and
 * an empty group Mail. A stored item is read back with ReadItem to confirm its fields. A taken or
 * unportable title is refused with NameTaken, while a field error is refused with no reason.
 */
#include "store/ItemCommands.h"

#include "TempDir.h"
#include "crypto/RecordCipher.h"
#include "store/ItemFile.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace vrx::store;
using Status = Result::Status;

namespace {

// password is used twice without being moved, so the retyped password always equals it.
ItemFields form(std::string title, std::string user = "ann", std::string password = "pw") {
    return {.title = std::move(title),
            .userName = std::move(user),
            .password = password,
            .autoFill = "<UserName><Enter>",
            .comments = "note",
            .retypedPassword = password};
}

class ItemCommandsTest : public ::testing::Test {
protected:
    // Bank/Mail is created first, so Bank holds Home.itm, Work.itm and the Mail directory.
    void SetUp() override {
        fs::create_directories(ws / "Bank" / "Mail");
        ASSERT_TRUE(AddItem(cipher, ws / "Bank", form("Home")).ok());
        ASSERT_TRUE(AddItem(cipher, ws / "Bank", form("Work")).ok());
    }
    std::vector<std::string> names(const fs::path& dir) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    vrx::test::TempDir dir;
    fs::path ws = dir / "Vrx";
    vrx::crypto::RecordCipher cipher;
};

} // namespace

// The editor's fields in the order the editor shows them.
ItemFields typed(std::string title, std::string user, std::string password, std::string retyped,
                 std::string autoFill, std::string comments) {
    // The parameters follow the editor's order, with the retyped password fourth, and are mapped
    // onto the struct's field order.
    return {.title = std::move(title),
            .userName = std::move(user),
            .password = std::move(password),
            .autoFill = std::move(autoFill),
            .comments = std::move(comments),
            .retypedPassword = std::move(retyped)};
}

// The first failing check decides the message. A missing password is reported even when a retyped
// one is given. The limits are 127 for title and user, 511 for the password and 999 for sequence
// and comments. Exact maxima pass, and one more character fails.
TEST(ItemForm, ChecksRunInOrder) {
    const struct {
        ItemFields form;
        const char* message;
    } cases[] = {
        {typed("", "", "", "", "", ""), "Please input Item Title!"},
        {typed("t", "", "", "", "", ""), "Please input User Name!"},
        {typed("t", "u", "", "x", "", ""), "Please Input m_sPassWord!"},
        {typed("t", "u", "p", "", "", ""), "The two passwords that you entered do not match!"},
        {typed("t", "u", "p", "P", "", ""), "The two passwords that you entered do not match!"},
        {typed("t", "u", "p", "p", "", ""), ""},
        {typed(std::string(127, 't'), std::string(127, 'u'), std::string(511, 'p'),
               std::string(511, 'p'), std::string(999, 's'), std::string(999, 'c')),
         ""},
        {typed(std::string(128, 't'), "u", "p", "p", "", ""),
         "The Item Title is too long (at most 127 characters)!"},
        {typed("t", std::string(128, 'u'), "p", "p", "", ""),
         "The User Name is too long (at most 127 characters)!"},
        {typed("t", "u", std::string(512, 'p'), std::string(512, 'p'), "", ""),
         "The Password is too long (at most 511 characters)!"},
        {typed("t", "u", "p", "p", std::string(1000, 's'), ""),
         "The Auto Complete Sequence is too long (at most 999 characters)!"},
        {typed("t", "u", "p", "p", "", std::string(1000, 'c')),
         "The Item Comments are too long (at most 999 characters)!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckItemForm(c.form).message, c.message)
            << c.form.title << "/" << c.form.userName;
}

TEST_F(ItemCommandsTest, TargetGroupOfTheSelection) {
    // An empty selection or the root gives the root. A group gives that group, and an item gives
    // the group that holds it.
    EXPECT_EQ(TargetGroup(ws, {}), ws);
    EXPECT_EQ(TargetGroup(ws, ws), ws);
    EXPECT_EQ(TargetGroup(ws, ws / "Bank"), ws / "Bank");
    EXPECT_EQ(TargetGroup(ws, ws / "Bank" / "Home.itm"), ws / "Bank");
}

TEST_F(ItemCommandsTest, AddWritesTheItemIntoTheGroup) {
    // A dot inside the title is kept, and ".itm" is appended after it.
    const auto r = AddItem(cipher, ws / "Bank" / "Mail", form("a.b", "bob", "(pass*"));
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.path, ws / "Bank" / "Mail" / "a.b.itm");
    const auto f = ReadItem(cipher, r.path, ItemReadOptions::editor());
    EXPECT_EQ(f.title, "a.b");
    EXPECT_EQ(f.userName, "bob");
    EXPECT_EQ(f.password, "(pass*");
    EXPECT_EQ(f.autoFill, "<UserName><Enter>");
    EXPECT_EQ(f.comments, "note");
    // The stored time matches the one the command returned.
    EXPECT_EQ(f.time, r.time);
}

TEST_F(ItemCommandsTest, AddRefusesFieldErrorsTakenAndInvalidTitles) {
    auto bad = form("New");
    bad.retypedPassword = "other";
    // Field checks run before the name check, so a password mismatch has no reason code.
    auto r = AddItem(cipher, ws / "Bank", bad);
    EXPECT_EQ(r.status, Status::Refused);
    EXPECT_EQ(r.message, "The two passwords that you entered do not match!");
    EXPECT_EQ(r.reason, Result::Reason::None);

    // Other spellings of Home, a separator, a colon, a question mark and a trailing dot are all
    // refused alike.
    for (const char* title : {"home", "HOME", "a/b", "a:b", "x?", "end."}) {
        r = AddItem(cipher, ws / "Bank", form(title));
        EXPECT_EQ(r.status, Status::Refused) << title;
        EXPECT_EQ(r.message, "The Item has existed or The Item Title is invalid!") << title;
        EXPECT_EQ(r.reason, Result::Reason::NameTaken) << title;
    }
    // None of the refused adds left a file behind.
    EXPECT_EQ(names(ws / "Bank"), (std::vector<std::string>{"Home.itm", "Mail", "Work.itm"}));
    // The same title is free in another group.
    EXPECT_TRUE(AddItem(cipher, ws, form("Home")).ok());
}

TEST_F(ItemCommandsTest, ModifyMayChangeOnlyTheLetterCase) {
    // A new title that differs only in letter case renames the file instead of being refused as
    // taken.
    const auto r = ModifyItem(cipher, ws / "Bank" / "Home.itm", form("HOME", "new user"));
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(names(ws / "Bank"), (std::vector<std::string>{"HOME.itm", "Mail", "Work.itm"}));
    EXPECT_EQ(ReadItem(cipher, r.path).userName, "new user");
    // Unchanged title: rewritten in place.
    ASSERT_TRUE(ModifyItem(cipher, r.path, form("HOME", "third")).ok());
    EXPECT_EQ(ReadItem(cipher, r.path).userName, "third");
}

TEST_F(ItemCommandsTest, ModifyToAnotherItemsTitleChangesNothing) {
    const auto before = vrx::test::readFile(ws / "Bank" / "Home.itm");
    // Another item's title in a different case is refused, and neither the file's bytes nor the
    // directory change.
    const auto r = ModifyItem(cipher, ws / "Bank" / "Home.itm", form("work"));
    EXPECT_EQ(r.status, Status::Refused);
    EXPECT_EQ(r.message, "The Item has existed or The Item Title is invalid!");
    EXPECT_EQ(vrx::test::readFile(ws / "Bank" / "Home.itm"), before);
    EXPECT_EQ(names(ws / "Bank"), (std::vector<std::string>{"Home.itm", "Mail", "Work.itm"}));
}

TEST_F(ItemCommandsTest, ModifyToANewTitleMovesTheItem) {
    // A new title moves the item to the new file name and stores the changed fields.
    const auto r = ModifyItem(cipher, ws / "Bank" / "Home.itm", form("Cottage", "ann", "new"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(names(ws / "Bank"), (std::vector<std::string>{"Cottage.itm", "Mail", "Work.itm"}));
    EXPECT_EQ(ReadItem(cipher, r.path).password, "new");
}
