/*
 * Tests the group commands (create, rename), the delete commands (question text, single node,
 * everything) and FindItem against a Workspace built on disk. Groups are directories marked by a
 * tmp.tmp file, items are .itm files, and user.usr is the account record. Commands return a result
 * with a status, a message, a reason and a resulting path. Refusals for bad names are kept apart
 * from failures on disk.
 */
#include "store/GroupCommands.h"
#include "store/DeleteCommands.h"
#include "store/FindItem.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace vrx::store;
using vrx::test::TempDir;
using vrx::test::writeFile;

namespace {

// Workspace fixture: user.usr, Bank/{tmp.tmp, Home.itm, Mail/{tmp.tmp, Home.itm}}, Top.itm.
class StoreCommandsTest : public ::testing::Test {
protected:
    // Builds the tree afresh before every test, so a delete in one test cannot affect another.
    void SetUp() override {
        writeFile(ws / "user.usr", "record");
        writeFile(ws / "Bank" / "tmp.tmp", "");
        writeFile(ws / "Bank" / "Home.itm", "item");
        writeFile(ws / "Bank" / "Mail" / "tmp.tmp", "");
        writeFile(ws / "Bank" / "Mail" / "Home.itm", "item");
        writeFile(ws / "Top.itm", "item");
    }
    // dir is declared first, so ws can be formed from it.
    TempDir dir;
    fs::path ws = dir / "Vrx";
};

} // namespace

TEST_F(StoreCommandsTest, CreateGroupMakesMarkedDirectory) {
    // The result carries the path of the new directory, which gets the tmp.tmp marker that makes
    // it a group.
    const auto r = CreateGroup(ws / "Bank", "Cards");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.path, ws / "Bank" / "Cards");
    EXPECT_TRUE(fs::is_regular_file(ws / "Bank" / "Cards" / "tmp.tmp"));
    // "Temp" is an ordinary group name: staging lies outside the Workspace.
    EXPECT_TRUE(CreateGroup(ws, "Temp").ok());
}

TEST_F(StoreCommandsTest, CreateGroupRefusesTakenAndUnportableNames) {
    // Refused names: other spellings of an existing group, an existing item file, empty and dot
    // names, separators, characters Windows forbids, a control character, and a trailing dot or
    // space. All are refused with the same message and NameTaken.
    for (const char* name : {"bank", "BANK", "Top.itm", "", ".", "..", "a/b", "a\\b", "a:b", "a*",
                             "a?", "a\"", "a<", "a>", "a|", "tab\there", "dot.", "blank "}) {
        const auto r = CreateGroup(ws, name);
        EXPECT_EQ(r.status, Result::Status::Refused) << name;
        EXPECT_EQ(r.message, "The Group Name has existed or The Group Name is invalid!");
        EXPECT_EQ(r.reason, Result::Reason::NameTaken);
    }
    // Nothing is created for a refused name.
    EXPECT_FALSE(fs::exists(ws / "dot."));
}

TEST_F(StoreCommandsTest, RenameGroup) {
    // Its own name, in any letter case, counts as taken.
    for (const char* name : {"Mail", "MAIL", "Home.itm", "x/y"})
        EXPECT_EQ(RenameGroup(ws / "Bank" / "Mail", name).status, Result::Status::Refused) << name;
    // Renaming moves the whole group, items included.
    const auto r = RenameGroup(ws / "Bank" / "Mail", "Post");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.path, ws / "Bank" / "Post");
    EXPECT_TRUE(fs::exists(ws / "Bank" / "Post" / "Home.itm"));
    EXPECT_FALSE(fs::exists(ws / "Bank" / "Mail"));

    const auto gone = RenameGroup(ws / "Bank" / "Missing", "Other");
    // A missing source is a Failed status with no reason, unlike the Refused status given for a
    // bad new name.
    EXPECT_EQ(gone.status, Result::Status::Failed);
    EXPECT_EQ(gone.message, "Rename Group Error!");
    EXPECT_EQ(gone.reason, Result::Reason::None);
}

TEST_F(StoreCommandsTest, DeleteQuestionsShowTheNameUpperCased) {
    // The name appears upper-cased, and the wording differs for a whole group and for a single
    // item.
    EXPECT_EQ(DeleteQuestion("Bank 1", NodeKind::Group),
              "Are you sure to delete the WHOLE group: BANK 1?");
    EXPECT_EQ(DeleteQuestion("gMail", NodeKind::Item),
              "Are you sure to delete the SELECTED password item: GMAIL?");
}

TEST_F(StoreCommandsTest, DeleteNodeRemovesGroupOrItemButNeverTheRoot) {
    // Deleting an item leaves the same title in another group alone.
    EXPECT_TRUE(DeleteNode(ws, ws / "Bank" / "Mail" / "Home.itm").ok());
    EXPECT_FALSE(fs::exists(ws / "Bank" / "Mail" / "Home.itm"));
    EXPECT_TRUE(fs::exists(ws / "Bank" / "Home.itm"));
    EXPECT_TRUE(DeleteNode(ws, ws / "Bank").ok());
    EXPECT_FALSE(fs::exists(ws / "Bank"));
    // The root itself, the root written as "ws/.", an empty path and a path that leaves ws through
    // ".." are all refused.
    EXPECT_FALSE(DeleteNode(ws, ws).ok());
    EXPECT_FALSE(DeleteNode(ws, ws / ".").ok());
    EXPECT_FALSE(DeleteNode(ws, {}).ok());
    writeFile(dir / "outside.itm", "x");
    EXPECT_FALSE(DeleteNode(ws, ws / ".." / "outside.itm").ok());
    EXPECT_TRUE(fs::exists(dir / "outside.itm"));
    EXPECT_TRUE(fs::exists(ws / "user.usr"));
}

TEST_F(StoreCommandsTest, DeleteAllKeepsOnlyTheAccountRecord) {
    // A symlink inside the Workspace is removed, never followed.
    TempDir outside;
    writeFile(outside / "keep.txt", "x");
    std::error_code ec;
    fs::create_directory_symlink(outside.path(), ws / "link", ec);
    if (ec) // Windows lets only privileged users make links
        GTEST_SKIP() << "cannot make a symlink here: " << ec.message();
    // Only user.usr survives, with its content unchanged, and the symlink's target directory is
    // left untouched.
    ASSERT_TRUE(DeleteAll(ws).ok());
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(ws))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"user.usr"});
    EXPECT_EQ(vrx::test::readFile(ws / "user.usr"), "record");
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
}

TEST_F(StoreCommandsTest, FindItemMatchesWholeTitlesWithoutRegardToCase) {
    auto r = FindItem(ws, "home");
    ASSERT_TRUE(r.node);
    EXPECT_EQ(*r.node, (std::vector<std::string>{"Bank", "Home"})); // pre-order: first wins
    EXPECT_EQ(r.kind, NodeKind::Item);
    EXPECT_EQ(r.path, ws / "Bank" / "Home.itm");
    EXPECT_EQ(r.message, "");

    // The search ignores case, and a top-level item is found too.
    r = FindItem(ws, "TOP");
    ASSERT_TRUE(r.node);
    EXPECT_EQ(r.path, ws / "Top.itm");

    // A prefix, the file name with its extension and a title with a trailing space do not match.
    for (const char* partial : {"Hom", "Home.itm", "Top "}) {
        r = FindItem(ws, partial);
        EXPECT_FALSE(r.node) << partial;
        EXPECT_EQ(r.message, "Password item not found!") << partial;
    }
    // An empty query gets its own prompt rather than "not found".
    EXPECT_EQ(FindItem(ws, "").message, "Input a password item title!");
}

TEST_F(StoreCommandsTest, FindSelectsGroupsAndRootButReportsNoItem) {
    // A matching group is selected, but since it is not an item the message still says no item was
    // found.
    auto r = FindItem(ws, "mail");
    ASSERT_TRUE(r.node);
    EXPECT_EQ(r.kind, NodeKind::Group);
    EXPECT_EQ(r.path, ws / "Bank" / "Mail");
    EXPECT_EQ(r.message, "Password item not found!");

    // This query selects the root: the node path is empty and the path is ws itself.
    r = FindItem(ws, "my passwords: ");
    ASSERT_TRUE(r.node);
    EXPECT_TRUE(r.node->empty());
    EXPECT_EQ(r.path, ws);
    EXPECT_EQ(r.message, "Password item not found!");
}
