// The desktop program among other writers and other users: it takes in what another program
// saved to its open file while it was idle, and it refuses a Workspace parent it does not own.
#include "DailyUseFixture.h"

#include "crypto/RecordCipher.h"
#include "store/ItemFile.h"
#include "store/PasswordFile.h"
#include "store/Workspace.h"

#include <QLineEdit>
#include <fstream>

namespace vrx::app::testing {
namespace {

namespace fs = std::filesystem;

TEST_F(DailyUse, ChangesAnotherProgramSavedAppearWhileIdleAndTheSelectionStays) {
    addGroup("Mail");
    addItem("gmail", "anna@example.org", "pw1");
    w().takeInDiskChanges(); // nothing changed: nothing happens
    EXPECT_TRUE(q().messages.empty());

    {
        // Another program (the command-line tool) adds an item to the same file.
        crypto::RecordCipher cipher;
        store::Workspace other(home_ / "other");
        store::PasswordFile file(other, cipher);
        ASSERT_TRUE(file.OpenPasswordFile(
            w().state().currentFile, [](const store::StagedLogin&) { return true; }, {},
            store::OpenMode::CallerSaves));
        store::WriteItem(cipher, other.root() / "Mail", {"yahoo", "a@y", "pw2", "", "", ""});
        ASSERT_TRUE(file.SavePasswordFile());
    }
    w().selectNode(node({"Mail", "gmail"}));
    w().takeInDiskChanges();
    EXPECT_EQ(childTexts(node({"Mail"})), (std::vector<std::string>{"gmail", "yahoo"}));
    EXPECT_EQ(selectedText(), "gmail");
    EXPECT_EQ(text(w().itemUserNameField()), "anna@example.org");

    // And the window's next save keeps it.
    addItem("outlook", "a@o", "pw3");
    start({ScriptedQuestions::Login{{"pw"}}});
    EXPECT_EQ(childTexts(node({"Mail"})), (std::vector<std::string>{"gmail", "outlook", "yahoo"}));
}

TEST_F(AppFixture, WorkspaceParentThatIsALinkIsRefusedAndSaidSo) {
    // Another local user could own what the link points to and swap the Workspace later.
    fs::create_directories(home_ / "elsewhere");
    std::ofstream(home_ / "elsewhere" / "keep.txt") << "x";
    fs::create_directory_symlink(home_ / "elsewhere", paths_.workspaceParent);
    start();
    ASSERT_EQ(q().messages.size(), 1u);
    EXPECT_NE(q().messages[0].text.find("refused"), std::string::npos) << q().messages[0].text;
    EXPECT_EQ(w().workspace(), nullptr);
    w().runExitActions();
    EXPECT_TRUE(fs::exists(home_ / "elsewhere" / "keep.txt"));
    EXPECT_FALSE(fs::exists(home_ / "elsewhere" / "Vrx"));
}

} // namespace
} // namespace vrx::app::testing
