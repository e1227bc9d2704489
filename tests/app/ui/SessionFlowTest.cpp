// Start-up, account creation, opening behind the log-in, the user list and password change,
// driven end to end through the main window with scripted answers.
#include "AppFixture.h"

#include "common/IniText.h"
#include "gui/HelpLauncher.h"
#include "gui/UserHistoryCombo.h"
#include "store/PasswordFile.h"

#include <QLabel>
#include <QLineEdit>
#include <regex>

namespace vrx::app::testing {
namespace {

namespace fs = std::filesystem;
using Q = ScriptedQuestions;
const std::string kWrong = "Type your password correctly. Passwords are case-sensitive!";

TEST_F(AppFixture, FirstStartWritesSixSettingsAndDirectoriesAndSecondStartKeepsAnEditedFile) {
    start();
    const auto ini = settings().load();
    EXPECT_EQ(ini.keys("Setting"),
              (std::vector<std::string>{"AutoBackup", "LoadFile", "ClearClip", "Startup",
                                        "PasswordPath", "BackupPath"}));
    for (const char* k : {"AutoBackup", "LoadFile", "ClearClip", "Startup"})
        EXPECT_EQ(ini.getString("Setting", k, ""), "1") << k;
    EXPECT_TRUE(fs::is_directory(paths_.defaultPasswordDir()));
    EXPECT_TRUE(fs::is_directory(paths_.defaultBackupDir()));
    EXPECT_TRUE(fs::is_directory(paths_.workspaceDir()));
    EXPECT_TRUE(q().messages.empty());

    auto edited = settings();
    edited.writeString("Setting", "AutoBackup", "0");
    const auto before = edited.load().text();
    start();
    EXPECT_EQ(settings().load().text(), before);
}

TEST_F(AppFixture, CreatingAnAccountChecksFieldsThenOpensItsFileAndFillsTheWindow) {
    start();
    q().add(Q::Account{{{"", "pw", "pw", ""},
                        {"anna", "", "", ""},
                        {"anna", "pw", "PW", ""},
                        {"anna", "pw", "pw", "my hint"}}});
    w().addUser();
    EXPECT_EQ(q().messageTexts(),
              (std::vector<std::string>{"Please input User Name!", "Please Input PassWord!",
                                        "The two passwords that you entered do not match!"}));
    EXPECT_EQ(q().accountRequests.at(0).update, false);

    const fs::path file = paths_.defaultPasswordDir() / "anna.vrx";
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(w().currentFile(), file);
    EXPECT_EQ(w().currentUser(), "anna");
    EXPECT_EQ(text(w().currentUserField()), "anna");
    // The creation stamp, with its blank before the comma.
    EXPECT_TRUE(std::regex_match(text(w().lastLoginField()),
                                 std::regex(R"(\d\d:\d\d , [A-Z][a-z]{2} \d\d \d{4})")))
        << text(w().lastLoginField());
    EXPECT_EQ(text(w().failedLoginField()), "0");
    EXPECT_EQ(w().userList()->currentText(), "anna");
    EXPECT_EQ(w().root()->text(0), "My Passwords: ");
    EXPECT_EQ(selectedText(), "My Passwords: ");

    const auto ini = settings().load();
    EXPECT_EQ(ini.getString("Last Login User", "UserName", ""), "anna");
    EXPECT_EQ(ini.getString("Last Login User", "FilePath", ""), file.string());
    EXPECT_EQ(ini.getString("Success Login List", "anna", ""), file.string());
    EXPECT_EQ(IniFile(paths_.profileFile()).getString("UserName", "UserList0", ""), "anna");
}

TEST_F(AppFixture, AccountOverAnExistingFileIsCreatedOnlyAfterTheUserAgrees) {
    start();
    createAccount("anna", "one");
    q().add(Q::Account{{{"anna", "two", "two", "", false}, {"anna", "two", "two", "", false}}});
    q().add(Q::Confirm{false});
    q().add(Q::Confirm{true});
    w().addUser();
    ASSERT_EQ(q().messages.size(), 2u);
    EXPECT_NE(q().messages[0].text.find("anna.vrx"), std::string::npos);
    EXPECT_EQ(q().messages[0].buttons, MessageButtons::OkCancel);
    EXPECT_TRUE(q().messages[0].cancelIsDefault); // Enter must not destroy the old file
    // The second try replaced the file: its owner's password is now "two".
    q().add(Q::Login{{"one", "two"}});
    q().clearRecords();
    EXPECT_TRUE(w().openPasswordFile(paths_.defaultPasswordDir() / "anna.vrx"));
    EXPECT_EQ(q().messageTexts(), (std::vector<std::string>{kWrong}));
}

TEST_F(AppFixture, TheEmptyWindowSaysWhatToDoUntilAFileIsOpen) {
    start();
    auto* hint = w().tree()->findChild<QLabel*>("emptyTreeHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisibleTo(&w()));
    EXPECT_NE(hint->text().indexOf("Add User"), -1);
    EXPECT_NE(hint->text().indexOf("Open"), -1);
    createAccount("anna", "pw");
    EXPECT_FALSE(hint->isVisibleTo(&w()));
    w().clearViews();
    EXPECT_TRUE(hint->isVisibleTo(&w()));
}

TEST_F(AppFixture, VisitOurWebsiteSaysSoWhenNothingCouldOpenThePage) {
    start();
    const auto saved = HelpLauncher::helpDirectory();
    HelpLauncher::setHelpDirectory({}); // nothing to open, as without a browser
    w().VisitWebsite();
    HelpLauncher::setHelpDirectory(saved);
    ASSERT_EQ(q().messages.size(), 1u);
    EXPECT_NE(q().messages[0].text.find("could not be opened"), std::string::npos);
}

TEST_F(AppFixture, WrongPasswordsAtStartUpAreCountedAndShownOnceAfterTheRightOne) {
    start();
    createAccount("Anna", "Secret", "", false); // the older form, which checks the record
    // A case-only different password is wrong; the user name matches whatever its case.
    start({Q::Login{{"bad", "secret", "worse", "Secret"}}});
    EXPECT_EQ(q().loginUsers, (std::vector<std::string>{"Anna"}));
    EXPECT_EQ(q().messageTexts(), (std::vector<std::string>{kWrong, kWrong, kWrong}));
    EXPECT_EQ(w().currentUser(), "Anna");
    EXPECT_EQ(text(w().failedLoginField()), "3");
    EXPECT_EQ(settings().getString("Fail User Login", "anna", ""), "0");
    EXPECT_FALSE(w().state().locked);
}

TEST_F(AppFixture, CancelledLogInAtStartUpLeavesNothingOpenAndKeepsTheCount) {
    start();
    createAccount("anna", "pw");
    start({Q::Login{{"nope"}}});
    EXPECT_TRUE(w().currentUser().empty());
    EXPECT_TRUE(w().currentFile().empty());
    EXPECT_FALSE(w().state().locked);
    EXPECT_EQ(w().root(), nullptr);
    EXPECT_EQ(settings().getString("Fail User Login", "anna", ""), "1");
    // Shown at the next successful sign-in, whichever way it comes.
    start({Q::Login{{"pw"}}});
    EXPECT_EQ(text(w().failedLoginField()), "1");
}

TEST_F(AppFixture, NoLogInAtStartUpWhenReopeningIsOffOrNothingIsRecorded) {
    start();
    createAccount("anna", "pw");
    auto ini = settings();
    ini.writeString("Setting", "LoadFile", "0");
    start(); // a log-in question would throw: the script is empty
    EXPECT_TRUE(w().currentUser().empty());

    ini.writeString("Setting", "LoadFile", "1");
    ini.writeString("Last Login User", "FilePath", "");
    start();
    EXPECT_TRUE(w().currentUser().empty());

    // A moved file: the open fails quietly and the window comes up empty.
    ini.writeString("Last Login User", "FilePath", (home_ / "gone.vrx").string());
    start();
    EXPECT_TRUE(q().messages.empty());
    EXPECT_TRUE(w().currentFile().empty());
}

TEST_F(AppFixture, CancelledLogInForAnotherFileKeepsTheOpenOne) {
    start();
    createAccount("anna", "a");
    q().add(Q::Group{{"Bank"}});
    w().addGroup();
    createAccount("bob", "b");
    ASSERT_EQ(w().currentUser(), "bob");

    // Choosing anna in the user list asks for anna's password; cancelling keeps bob's file.
    q().add(Q::Login{{}});
    w().chooseUser("anna");
    EXPECT_EQ(q().loginUsers.back(), "anna");
    EXPECT_EQ(w().currentUser(), "bob");
    EXPECT_EQ(w().currentFile(), paths_.defaultPasswordDir() / "bob.vrx");
    EXPECT_TRUE(fs::exists(paths_.workspaceDir() / "user.usr"));
    EXPECT_EQ(w().userList()->currentText(), "bob");

    // The right password switches to anna's file with its group.
    q().add(Q::Login{{"a"}});
    w().chooseUser("anna");
    EXPECT_EQ(w().currentUser(), "anna");
    EXPECT_NE(node({"Bank"}), nullptr);

    // One's own name, and a name without a recorded file, do nothing.
    w().chooseUser("anna");
    w().chooseUser("nobody");
    EXPECT_TRUE(q().scriptDone());
}

TEST_F(AppFixture, ChangingThePasswordAsksTheOldOneAndSavesTheNewOne) {
    start();
    createAccount("anna", "old", "first hint");
    q().add(Q::Login{{"wrong", "old"}});
    q().add(Q::Account{{{"anna", "new", "nwe", "second hint"}, {"anna", "new", "new", ""}}});
    q().clearRecords();
    w().changePassword();
    EXPECT_EQ(q().messageTexts(), (std::vector<std::string>{
                                      kWrong, "The two passwords that you entered do not match!"}));
    ASSERT_EQ(q().accountRequests.size(), 1u);
    EXPECT_TRUE(q().accountRequests[0].update);
    EXPECT_EQ(q().accountRequests[0].initial.userName, "anna");
    EXPECT_EQ(q().accountRequests[0].initial.hint, "first hint");
    EXPECT_EQ(text(w().failedLoginField()), "1");

    // The saved file has the new password and the empty hint.
    start({Q::Login{{"old", "new"}, /*askHintFirst=*/true}});
    EXPECT_EQ(q().messages.front().text, "No Password Hint");
    EXPECT_EQ(q().messages.front().caption, "Your Password Hint:");
    EXPECT_EQ(w().currentUser(), "anna");
    EXPECT_TRUE(std::regex_match(text(w().lastLoginField()),
                                 std::regex(R"(\d\d:\d\d , [A-Z][a-z]{2} \d\d \d{4})")));

    // Cancelling the re-authentication changes nothing; nobody signed in: nothing asked.
    q().add(Q::Login{{}});
    w().changePassword();
    EXPECT_TRUE(q().accountRequests.empty());
    start({Q::Login{{}}});
    w().changePassword();
    EXPECT_TRUE(q().scriptDone());
}

TEST_F(AppFixture, ReauthenticateClearsTheLockAndShowsTheFailedCount) {
    start();
    createAccount("anna", "pw");
    w().state().locked = true;
    q().add(Q::Login{{"x", "y"}});
    EXPECT_FALSE(w().reauthenticate());
    EXPECT_TRUE(w().state().locked);
    q().add(Q::Login{{"pw"}});
    EXPECT_TRUE(w().reauthenticate());
    EXPECT_FALSE(w().state().locked);
    EXPECT_EQ(text(w().failedLoginField()), "2");
    EXPECT_EQ(settings().getString("Fail User Login", "anna", ""), "0");
}

TEST_F(AppFixture, OpenCommandUsesTheVrxFilterAndIgnoresCancel) {
    start();
    q().add(Q::Path{std::nullopt});
    w().openCommand();
    ASSERT_EQ(q().fileRequests.size(), 1u);
    EXPECT_EQ(q().fileRequests[0].filter, "VRX Files (*.vrx) |*.vrx||");
    EXPECT_TRUE(w().currentFile().empty());
}

} // namespace
} // namespace vrx::app::testing
