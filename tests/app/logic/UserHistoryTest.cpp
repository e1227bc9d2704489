/*
 * Tests UserHistory, a most-recent-first list of user names that is saved in an IniFile profile
 * under the section UserName. Each entry is stored under a numbered key UserList0, UserList1 and
 * so on, and the current name under UserList. The fixture makes a directory named after the
 * process id and opens Vaultrix.INI there through profile().
 */
#include "session/UserHistory.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;
using vrx::IniFile;
using vrx::app::UserHistory;

namespace {

class UserHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vrx-history-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    IniFile profile() { return IniFile(dir_ / "Vaultrix.INI"); }
    fs::path dir_;
};

// add trims the name, drops an older entry equal to it ignoring case, puts the new spelling on top
// and selects it.
TEST_F(UserHistoryTest, AddPutsNameOnTopDropsOlderEqualOneAndSelectsIt) {
    UserHistory h;
    for (const char* n : {"anna", "bob", "carl"})
        h.add(n);
    h.add("  ANNA ");
    EXPECT_EQ(h.entries(), (std::vector<std::string>{"ANNA", "carl", "bob"}));
    EXPECT_EQ(h.currentText(), "ANNA");
}

// With a limit of 10, eleven adds of user0 to user10 drop user0: UserList9 holds user1, there is
// no UserList10, and UserList holds the newest name.
TEST_F(UserHistoryTest, EleventhNamePushesOldestOutOfListAndProfile) {
    auto ini = profile();
    UserHistory h;
    for (int i = 0; i < 11; ++i) {
        h.add("user" + std::to_string(i));
        ASSERT_TRUE(h.save(ini));
    }
    ASSERT_EQ(h.entries().size(), 10u);
    EXPECT_EQ(h.entries().front(), "user10");
    EXPECT_EQ(h.entries().back(), "user1");
    EXPECT_EQ(ini.getString("UserName", "UserList9", ""), "user1");
    EXPECT_EQ(ini.getString("UserName", "UserList10", "missing"), "missing");
    EXPECT_EQ(ini.getString("UserName", "UserList", ""), "user10");

    UserHistory again;
    again.load(ini);
    EXPECT_EQ(again.entries(), h.entries());
    EXPECT_EQ(again.currentIndex(), 0);
}

// The gap at UserList2 stops loading, so ghost is never read. BOB selects the stored Bob ignoring
// case.
TEST_F(UserHistoryTest, LoadStopsAtFirstEmptyKeyAndRestoresCurrentIgnoringCase) {
    auto ini = profile();
    ini.writeString("UserName", "UserList0", "anna");
    ini.writeString("UserName", "UserList1", "Bob");
    ini.writeString("UserName", "UserList3", "ghost");
    ini.writeString("UserName", "UserList", "BOB");
    UserHistory h;
    h.load(ini);
    EXPECT_EQ(h.entries(), (std::vector<std::string>{"anna", "Bob"}));
    EXPECT_EQ(h.currentText(), "Bob");
}

TEST_F(UserHistoryTest, ShorterListDeletesNumberedKeysBeyondIt) {
    auto ini = profile();
    UserHistory h;
    for (const char* n : {"a", "b", "c", "d", "e"})
        h.add(n);
    h.save(ini);
    // Cuts the list to the newest three, and the next save deletes UserList3 and UserList4 left by
    // the earlier save.
    h.setMaxItems(3);
    EXPECT_EQ(h.entries(), (std::vector<std::string>{"e", "d", "c"}));
    h.save(ini);
    EXPECT_EQ(ini.getString("UserName", "UserList2", ""), "c");
    EXPECT_FALSE(ini.load().hasKey("UserName", "UserList3"));
    EXPECT_FALSE(ini.load().hasKey("UserName", "UserList4"));
}

TEST_F(UserHistoryTest, ClearWithProfileRemovesEveryKey) {
    auto ini = profile();
    UserHistory h;
    h.add("a");
    h.add("b");
    h.save(ini);
    ini.writeString("Other", "Keep", "1");
    // Clearing with a profile empties the UserName section but leaves the other sections.
    h.clear(&ini);
    EXPECT_TRUE(h.entries().empty());
    EXPECT_TRUE(ini.keys("UserName").empty());
    EXPECT_EQ(ini.getString("Other", "Keep", ""), "1");
}

} // namespace
