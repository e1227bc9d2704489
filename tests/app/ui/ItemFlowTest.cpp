// Item and group commands through the main window: where new nodes go, refusals that keep
// the dialog open, renames, deletes, find and the Modify button, each ending with the
// Workspace, the tree and the password file in step.
#include "AppFixture.h"

#include "crypto/RecordCipher.h"
#include "store/ItemFile.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>

#include <cstdio>

namespace vrx::app::testing {
namespace {

namespace fs = std::filesystem;
using Q = ScriptedQuestions;

// Each test starts from a fresh session with the account anna/pw already created and open. Records
// are cleared, so the lists of requests and messages hold only what the test itself caused.
class ItemFlow : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        start();
        createAccount("anna", "pw");
        q().clearRecords();
    }
    // Queues a single name as the answer, then runs the command. Where the new group goes depends
    // on the current selection.
    void addGroup(const std::string& name) {
        q().add(Q::Group{{name}});
        w().addGroup();
    }
    // Queues a single editor answer that sets the title, user name, comments, and the same
    // password in both password fields.
    void addItem(const std::string& title, const std::string& user = "u",
                 const std::string& password = "p", const std::string& comments = "") {
        q().add(Q::Item{{[=](ItemFields& f) {
            f.title = title;
            f.userName = user;
            f.password = f.retypedPassword = password;
            f.comments = comments;
        }}});
        w().addItem();
    }
    // An empty path means the root. The ASSERT_NE inside this void helper ends only the helper,
    // not the test.
    void select(std::vector<std::string> path) {
        auto* n = path.empty() ? w().root() : node(path);
        ASSERT_NE(n, nullptr);
        w().selectNode(n);
    }
    // Reopens the saved file in a new session: what the tree shows then is what was saved.
    void reopen() { start({Q::Login{{"pw"}}}); }
    // The open file's groups appear here as directories and its items as .itm files, as the checks
    // on the file system show.
    const fs::path ws() const { return paths_.workspaceDir(); }
};

// Bank goes into the root and gets selected. Visa goes into Bank and gets selected. Cards is added
// while Visa is selected, so it goes beside Visa, into Bank. Selecting Visa again puts amex into
// Bank as well.
TEST_F(ItemFlow, NewNodesGoIntoTheSelectedGroupOrBesideTheSelectedItemAndSurviveReopening) {
    addGroup("Bank"); // root selected: into the root
    ASSERT_EQ(selectedText(), "Bank");
    addItem("Visa"); // group selected: into it
    ASSERT_EQ(selectedText(), "Visa");
    addGroup("Cards"); // item selected: beside it
    select({"Bank", "Visa"});
    addItem("amex");
    // The expected order amex, Cards, Visa ignores case. A case-sensitive sort would put "amex"
    // last.
    EXPECT_EQ(childTexts(node({"Bank"})), (std::vector<std::string>{"amex", "Cards", "Visa"}));
    // An empty group is kept on disk through a placeholder file in its directory.
    EXPECT_TRUE(fs::exists(ws() / "Bank" / "Cards" / "tmp.tmp"));

    // The new session rebuilds the tree from what was saved, so matching children show that all of
    // it was written.
    reopen();
    EXPECT_EQ(childTexts(w().root()), (std::vector<std::string>{"Bank"}));
    EXPECT_EQ(childTexts(node({"Bank"})), (std::vector<std::string>{"amex", "Cards", "Visa"}));
}

// A single answer holds seven tries. After each refusal the dialog stays open and takes the next
// try, until "Web" is accepted. The tries cover: no title, no user name, no password, passwords
// that don't match, "MAIL" (taken by "Mail" when case is ignored) and "a/b" (invalid).
TEST_F(ItemFlow, EditorRefusesBadFieldsAndTakenOrInvalidTitlesAndKeepsOpen) {
    addItem("Mail");
    select({});
    q().clearRecords();
    std::vector<std::function<void(ItemFields&)>> tries = {
        [](ItemFields& f) { f = {}; },
        [](ItemFields& f) {
            f = {.title = "T", .userName = "", .password = "", .retypedPassword = ""};
        },
        [](ItemFields& f) {
            f = {.title = "T", .userName = "u", .password = "", .retypedPassword = ""};
        },
        [](ItemFields& f) {
            f = {.title = "T", .userName = "u", .password = "p", .retypedPassword = "q"};
        },
        [](ItemFields& f) {
            f = {.title = "MAIL", .userName = "u", .password = "p", .retypedPassword = "p"};
        },
        [](ItemFields& f) {
            f = {.title = "a/b", .userName = "u", .password = "p", .retypedPassword = "p"};
        },
        [](ItemFields& f) {
            f = {.title = "Web", .userName = "u", .password = "p", .retypedPassword = "p"};
        },
    };
    q().add(Q::Item{tries});
    w().addItem();
    const std::string taken = "The Item has existed or The Item Title is invalid!";
    EXPECT_EQ(q().messageTexts(),
              (std::vector<std::string>{"Please input Item Title!", "Please input User Name!",
                                        "Please Input m_sPassWord!",
                                        "The two passwords that you entered do not match!", taken,
                                        taken}));
    // The taken and invalid titles get their own caption, while the field checks use the program
    // name.
    EXPECT_EQ(q().messages[4].caption, "Add new password item failed");
    EXPECT_EQ(q().messages[0].caption, "Vaultrix");
    EXPECT_EQ(childTexts(w().root()), (std::vector<std::string>{"Mail", "Web"}));
    // The recorded request shows that Add opens the editor in add mode with an empty title.
    EXPECT_FALSE(q().itemRequests[0].modify);
    EXPECT_TRUE(q().itemRequests[0].initial.title.empty());
}

// The first try, "web", clashes with the other item "Web" when case is ignored. The second try
// only changes the case of the item's own title, so it is accepted along with the new user name.
TEST_F(ItemFlow, ModifyFillsTheEditorFromTheFileAllowsCaseOnlyRenameAndRefusesTakenTitles) {
    addItem("Mail", "me", "secret", "line one");
    addItem("Web");
    select({"Mail"});
    q().clearRecords();
    q().add(Q::Item{{[](ItemFields& f) { f.title = "web"; },
                     [](ItemFields& f) {
                         f.title = "MAIL";
                         f.userName = "me2";
                     }}});
    w().modifyItem();
    ASSERT_EQ(q().itemRequests.size(), 1u);
    // The editor starts from the fields stored in the item's file, with the stored password also
    // placed in the retype field.
    const auto& init = q().itemRequests[0].initial;
    EXPECT_TRUE(q().itemRequests[0].modify);
    EXPECT_EQ(init.title, "Mail");
    EXPECT_EQ(init.userName, "me");
    EXPECT_EQ(init.password, "secret");
    EXPECT_EQ(init.retypedPassword, "secret");
    EXPECT_EQ(init.comments, "line one");
    EXPECT_EQ(q().messageTexts(),
              (std::vector<std::string>{"The Item has existed or The Item Title is invalid!"}));
    // After the accepted rename, the tree node, the selection, the side panel and the file name
    // all follow the new title.
    EXPECT_EQ(childTexts(w().root()), (std::vector<std::string>{"MAIL", "Web"}));
    EXPECT_EQ(selectedText(), "MAIL");
    EXPECT_EQ(text(w().itemUserNameField()), "me2");
    EXPECT_TRUE(fs::exists(ws() / "MAIL.itm"));
    EXPECT_TRUE(fs::exists(ws() / "Web.itm"));

    reopen();
    EXPECT_EQ(childTexts(w().root()), (std::vector<std::string>{"MAIL", "Web"}));
}

TEST_F(ItemFlow, AnItemFileInUpperCaseIsShownModifiedAndKeptAsOneItem) {
    addItem("Web", "me", "secret");
    fs::rename(ws() / "Web.itm", ws() / "Web.ITM"); // as written where case is ignored
    // fillTree rereads the workspace, so the renamed .ITM file is picked up as the item "Web".
    w().fillTree();
    select({"Web"});
    // A click at the centre of the node's rectangle loads that item's fields into the side panel.
    w().treeClick(w().tree()->visualItemRect(node({"Web"})).center());
    EXPECT_EQ(text(w().itemUserNameField()), "me");

    q().clearRecords();
    q().add(Q::Item{{[](ItemFields& f) { f.userName = "me2"; }}});
    // Modify reads the old password from the upper-case file without any error. After reopening
    // there is still one "Web", so saving did not leave a second copy.
    w().modifyItem();
    ASSERT_EQ(q().itemRequests.size(), 1u);
    EXPECT_EQ(q().itemRequests[0].initial.password, "secret");
    EXPECT_TRUE(q().messageTexts().empty());
    reopen();
    EXPECT_EQ(childTexts(w().root()), (std::vector<std::string>{"Web"}));
    select({"Web"});
    w().treeClick(w().tree()->visualItemRect(node({"Web"})).center());
    EXPECT_EQ(text(w().itemUserNameField()), "me2");
}

// With another record key in the settings, what the window writes is read with that same
// key by everything else: the auto-fill flow's reader and the command-line tool.
class RecordKeyFlow : public AppFixture {};

TEST_F(RecordKeyFlow, ItemsAreWrittenWithTheConfiguredRecordKey) {
    // The settings directory is created first, and the key is written before start(), so the new
    // window sees it from the beginning.
    fs::create_directories(paths_.settingsFile().parent_path());
    ASSERT_TRUE(settings().writeString("Setting", "RecordKey", "Another key"));
    start();
    createAccount("anna", "pw");
    q().add(Q::Item{{[](ItemFields& f) {
        f.title = "Shop";
        f.userName = "buyer";
        f.password = f.retypedPassword = "s3cret";
    }}});
    w().addItem();
    // A cipher built from the same key string reads back the password, which shows the item was
    // written with that key.
    crypto::RecordCipher configured("Another key");
    EXPECT_EQ(store::ReadItem(configured, paths_.workspaceDir() / "Shop.itm",
                              store::ItemReadOptions::viewer())
                  .password,
              "s3cret");

    // The shell pipes the account password to the tool on stdin, points VRX_HOME at this test's
    // private home, and merges stderr into the output, so a failure message shows up in the
    // assertion.
    const std::string command = "printf 'pw\\n' | VRX_HOME='" + home_.string() + "' '" +
                                VRX_BIN_DIR + "/vaultrix-cli' show '" + w().currentFile().string() +
                                "' Shop --show-password --password-stdin 2>&1";
    std::string out;
    // If popen fails, the output stays empty and the expectation below fails, printing that empty
    // output.
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        ::pclose(p);
    }
    EXPECT_NE(out.find("Password: s3cret"), std::string::npos) << out;
}

TEST_F(ItemFlow, ClickingAnItemShowsItsFieldsMaskedAndTheRootLeavesThemAlone) {
    addItem("Mail", "me", "secret", "note");
    addGroup("G");
    w().clearViews();
    // The window is sized and shown so that visualItemRect returns real positions. Each click
    // lands 4 pixels in from the left edge, halfway down the row.
    w().resize(800, 600);
    w().show();
    w().fillTree();
    auto* item = node({"Mail"});
    w().tree()->expandAll();
    const QRect r = w().tree()->visualItemRect(item);
    w().treeClick(r.topLeft() + QPoint(4, r.height() / 2));
    EXPECT_EQ(text(w().itemUserNameField()), "me");
    EXPECT_EQ(text(w().itemPasswordField()), "secret");
    EXPECT_EQ(w().itemPasswordField()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w().itemCommentsField()->toPlainText().toStdString(), "note");
    EXPECT_FALSE(text(w().itemTimeField()).empty());

    // Clicking the root selects it but leaves the last item's fields in the panel.
    const QRect rr = w().tree()->visualItemRect(w().root());
    w().treeClick(rr.topLeft() + QPoint(4, rr.height() / 2));
    EXPECT_EQ(selectedText(), "My Passwords: ");
    EXPECT_EQ(text(w().itemUserNameField()), "me");

    // Below the last node nothing is hit: the selection goes and no menu opens.
    w().treeRightClick(QPoint(5, w().tree()->viewport()->height() - 2));
    // A right click on empty space clears the selection and opens no context menu.
    EXPECT_EQ(w().selectedNode(), nullptr);
    EXPECT_FALSE(w().itemMenu()->isVisible());
}

TEST_F(ItemFlow, DoubleClickRenamesGroupsModifiesItemsAndLeavesTheRootAlone) {
    addGroup("Bank");
    select({});
    addItem("Mail");
    auto clickOn = [&](QTreeWidgetItem* n) {
        const QRect r = w().tree()->visualItemRect(n);
        w().treeDoubleClick(r.topLeft() + QPoint(4, r.height() / 2));
    };
    // No answers are queued here, so a dialog opened on the root would throw.
    clickOn(w().root()); // would throw on any dialog
    EXPECT_EQ(selectedText(), "My Passwords: ");

    q().add(Q::Group{{}});
    clickOn(node({"Bank"}));
    // Two group requests: one from adding Bank, which happened after SetUp cleared the records,
    // and one from this double click, which asks for a rename and starts from the current name.
    ASSERT_EQ(q().groupRequests.size(), 2u);
    EXPECT_TRUE(q().groupRequests[1].rename);
    EXPECT_EQ(q().groupRequests[1].name, "Bank");

    q().add(Q::Item{{}});
    clickOn(node({"Mail"}));
    // In the same way, the first item request comes from adding Mail, and the second is the editor
    // in modify mode.
    ASSERT_EQ(q().itemRequests.size(), 2u);
    EXPECT_TRUE(q().itemRequests[1].modify);
}

TEST_F(ItemFlow, ModifyButtonActsOnRootGroupAndItem) {
    addGroup("Bank");
    select({});
    addItem("Mail");
    q().clearRecords();
    w().selectNode(nullptr);
    // With nothing selected, nothing happens and no message appears. On the root the command only
    // reports a message. On a group it opens the group dialog, and on an item it opens the item
    // editor.
    w().modifyCommand(); // nothing selected: nothing
    select({});
    w().modifyCommand();
    EXPECT_EQ(q().messageTexts(), (std::vector<std::string>{"Please select a group or an item."}));
    select({"Bank"});
    q().add(Q::Group{{}});
    w().modifyCommand();
    select({"Mail"});
    q().add(Q::Item{{}});
    w().modifyCommand();
    EXPECT_EQ(q().groupRequests.size(), 1u);
    EXPECT_EQ(q().itemRequests.size(), 1u);
}

TEST_F(ItemFlow, GroupsAreRefusedWhenTakenOrInvalidRenamedInPlaceAndKeptInOrder) {
    addGroup("Bank");
    select({});
    addGroup("Mail");
    select({});
    const std::string taken = "The Group Name has existed or The Group Name is invalid!";
    q().clearRecords();
    // "bank" is taken when case is ignored, while "" and "a:b" are invalid. All three get the same
    // message, and "Cards" is then accepted.
    q().add(Q::Group{{"bank", "", "a:b", "Cards"}});
    w().addGroup();
    EXPECT_EQ(q().messageTexts(), (std::vector<std::string>{taken, taken, taken}));
    EXPECT_EQ(q().messages[0].caption, "Create Group Failed");
    EXPECT_FALSE(q().groupRequests[0].rename);

    select({"Bank"});
    q().add(Q::Item{{[](ItemFields& f) {
        f = {.title = "Visa", .userName = "u", .password = "p", .retypedPassword = "p"};
    }}});
    w().addItem();
    select({"Bank"});
    q().clearRecords();
    // Unlike items, a group cannot be renamed by changing only its case: "BANK" is refused, "Mail"
    // is taken, and "Zebra" is accepted.
    q().add(Q::Group{{"BANK", "Mail", "Zebra"}});
    w().renameGroup();
    EXPECT_EQ(q().messageTexts(), (std::vector<std::string>{taken, taken}));
    EXPECT_EQ(childTexts(w().root()), (std::vector<std::string>{"Cards", "Mail", "Zebra"}));
    EXPECT_EQ(selectedText(), "Zebra");
    // The group's directory is renamed, and the items inside it move along.
    EXPECT_TRUE(fs::exists(ws() / "Zebra" / "Visa.itm"));

    // Rename is for groups only.
    select({"Zebra", "Visa"});
    // No answers are queued for these two calls, and scriptDone still holds, so neither an item
    // nor the root asked for a name.
    w().renameGroup();
    select({});
    w().renameGroup();
    EXPECT_TRUE(q().scriptDone());

    reopen();
    EXPECT_EQ(childTexts(node({"Zebra"})), (std::vector<std::string>{"Visa"}));
}

TEST_F(ItemFlow, DeleteAsksWithTheUpperCasedNameAndCancelKeepsEverything) {
    addGroup("Bank");
    addItem("Visa");
    select({"Bank"});
    q().clearRecords();
    // Declining the question keeps the group and everything in it. The question shows the name in
    // upper case.
    q().add(Q::Confirm{false});
    w().deleteSelected();
    EXPECT_EQ(q().messageTexts(),
              (std::vector<std::string>{"Are you sure to delete the WHOLE group: BANK?"}));
    EXPECT_NE(node({"Bank", "Visa"}), nullptr);

    select({"Bank", "Visa"});
    q().add(Q::Confirm{true});
    w().deleteSelected();
    EXPECT_EQ(q().messages.back().text, "Are you sure to delete the SELECTED password item: VISA?");
    EXPECT_EQ(node({"Bank", "Visa"}), nullptr);
    // Deleting an item removes its file, and deleting a group removes its whole directory.
    EXPECT_FALSE(fs::exists(ws() / "Bank" / "Visa.itm"));

    select({"Bank"});
    q().add(Q::Confirm{true});
    w().deleteSelected();
    EXPECT_FALSE(fs::exists(ws() / "Bank"));
    select({});
    // No confirmation is queued, so being asked anything here would break the test.
    w().deleteSelected(); // the root: nothing asked

    reopen();
    EXPECT_TRUE(childTexts(w().root()).empty());
}

TEST_F(ItemFlow, DeleteAllKeepsTheAccountAndLeavesTheRootUnselected) {
    addGroup("Bank");
    addItem("Visa");
    q().add(Q::Confirm{false});
    // Declining keeps everything. After accepting there is exactly one Warning question, the root
    // stays with no children and nothing selected, and the account file user.usr is kept.
    w().deleteAll();
    EXPECT_NE(node({"Bank"}), nullptr);
    q().clearRecords();
    q().add(Q::Confirm{true});
    w().deleteAll();
    ASSERT_EQ(q().messages.size(), 1u);
    EXPECT_EQ(q().messages[0].text, "Are you sure to delete all the groups and items?");
    EXPECT_EQ(q().messages[0].caption, "Warning");
    ASSERT_NE(w().root(), nullptr);
    EXPECT_EQ(w().root()->childCount(), 0);
    EXPECT_EQ(w().selectedNode(), nullptr);
    EXPECT_TRUE(fs::exists(ws() / "user.usr"));

    // With nothing selected, new things go into the root.
    addItem("Mail");
    // With nothing selected, the new item goes into the root.
    EXPECT_EQ(childTexts(w().root()), (std::vector<std::string>{"Mail"}));
    reopen();
    EXPECT_EQ(childTexts(w().root()), (std::vector<std::string>{"Mail"}));
}

TEST_F(ItemFlow, FindMatchesWholeTitlesIgnoringCaseAndReportsGroupsAndTheRoot) {
    addGroup("Bank");
    addItem("Visa Card", "visa-user");
    select({});
    // Only an exact item title matches, with case ignored. "VISA" is only a part of the title, so
    // it finds nothing. A group or root title gets the node selected but still reports not found.
    // An empty search has its own message.
    struct Case {
        std::string search;
        std::string selected;
        std::string message;
    } cases[] = {
        {"visa card", "Visa Card", ""},
        {"VISA", "", "Password item not found!"},
        {"bank", "Bank", "Password item not found!"},
        {"my passwords: ", "My Passwords: ", "Password item not found!"},
        {"", "", "Input a password item title!"},
    };
    for (const auto& c : cases) {
        q().clearRecords();
        // The selection is cleared before each search, so a leftover selection cannot pass the
        // check.
        w().selectNode(nullptr);
        w().findItem(c.search);
        EXPECT_EQ(q().messageTexts(), c.message.empty() ? std::vector<std::string>{}
                                                        : std::vector<std::string>{c.message})
            << c.search;
        if (!c.selected.empty()) {
            EXPECT_EQ(selectedText(), c.selected) << c.search;
        }
    }
    // A successful find also loads the item's fields into the panel.
    w().findItem("visa card");
    EXPECT_EQ(text(w().itemUserNameField()), "visa-user");
}

TEST_F(ItemFlow, EnterInTheSearchFieldSearchesInsteadOfPressingOpen) {
    addItem("Mail", "me");
    w().searchField()->setText("mail");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return in the search field runs the search. An empty list of file requests shows the Open
    // dialog was never asked for.
    QApplication::sendEvent(w().searchField(), &enter);
    EXPECT_EQ(selectedText(), "Mail");
    EXPECT_EQ(text(w().itemUserNameField()), "me");
    EXPECT_TRUE(q().fileRequests.empty()); // the Open dialog was not asked for
}

TEST_F(ItemFlow, CommentsKeepTheirLineBreaks) {
    // The comments mix a plain line feed, a literal backslash-n and CR-LF, and all of them must
    // survive saving, reopening and loading into the editor unchanged.
    const std::string comments = "first line\nsecond \\n line\r\nthird";
    addItem("Mail", "me", "p", comments);
    reopen();
    select({"Mail"});
    q().add(Q::Item{{}});
    w().modifyItem();
    EXPECT_EQ(q().itemRequests.at(0).initial.comments, comments);
}

TEST_F(ItemFlow, ANewItemGetsTheDefaultSequenceAndShowsItsStart) {
    addItem("Mail");
    const std::string kDefault = "<UserName><TAB><Password><Enter>";
    ASSERT_EQ(q().itemRequests.size(), 1u);
    EXPECT_EQ(q().itemRequests[0].initial.autoFill, kDefault);
    EXPECT_EQ(
        store::ReadItem(w().cipher(), ws() / "Mail.itm", store::ItemReadOptions::editor()).autoFill,
        kDefault);
    EXPECT_EQ(text(w().itemSequenceField()), kDefault);
    // The cursor sits at position 0, so the start of a long sequence is what shows in the field.
    EXPECT_EQ(w().itemSequenceField()->cursorPosition(), 0);

    // What the user sets in the editor is what is kept, also nothing at all.
    q().add(Q::Item{{[](ItemFields& f) {
        f.title = "Bare";
        f.userName = "u";
        f.password = f.retypedPassword = "p";
        // A sequence cleared in the editor is saved as empty; the default does not replace it.
        f.autoFill.clear();
    }}});
    w().addItem();
    EXPECT_EQ(
        store::ReadItem(w().cipher(), ws() / "Bare.itm", store::ItemReadOptions::editor()).autoFill,
        "");
}

TEST_F(ItemFlow, AnotherAccountOrFileEmptiesTheItemPanelAndMasksThePasswordAgain) {
    // After each switch, every panel field must be empty and the password masked again, even
    // though it was shown unmasked just before.
    const auto expectEmptyAndMasked = [&](const char* after) {
        for (auto* field : {w().itemUserNameField(), w().itemPasswordField(),
                            w().itemSequenceField(), w().itemTimeField()})
            EXPECT_EQ(text(field), "") << after << ": " << field->objectName().toStdString();
        EXPECT_TRUE(w().itemCommentsField()->toPlainText().isEmpty()) << after;
        EXPECT_EQ(w().itemPasswordField()->echoMode(), QLineEdit::Password) << after;
    };
    // An item of anna's shown with its password revealed.
    const auto showRevealed = [&](const std::string& title) {
        w().findItem(title);
        ASSERT_EQ(text(w().itemPasswordField()), "secret-" + title);
        w().toggleShowPassword();
        ASSERT_EQ(w().itemPasswordField()->echoMode(), QLineEdit::Normal);
    };

    addItem("Mail", "anna", "secret-Mail", "anna's note");
    showRevealed("Mail");
    createAccount("bob", "b"); // Add User
    expectEmptyAndMasked("Add User");

    addItem("Bank", "bob", "secret-Bank");
    showRevealed("Bank");
    q().add(Q::Login{{"pw"}});
    // Choosing anna from the user list asks for her password, which the queued login answer gives.
    w().chooseUser("anna"); // the user list
    ASSERT_EQ(w().currentUser(), "anna");
    expectEmptyAndMasked("user list");

    showRevealed("Mail");
    q().add(Q::Login{{"b"}});
    ASSERT_TRUE(w().openPasswordFile(paths_.defaultPasswordDir() / "bob.vrx")); // Open
    expectEmptyAndMasked("Open");

    showRevealed("Bank");
    q().add(Q::Confirm{true});
    // Deleting the item that is shown clears the panel as well.
    w().deleteSelected(); // what was shown is gone
    expectEmptyAndMasked("Delete");
}

TEST_F(ItemFlow, BackupReportsTheFileOrThatNobodyIsSignedIn) {
    // While anna is signed in, the report names a backup file that contains "anna-".
    w().backupPasswordFile();
    ASSERT_EQ(q().messages.size(), 1u);
    EXPECT_EQ(q().messages[0].caption, "Information");
    EXPECT_EQ(q().messages[0].text.rfind("Backup password file to ", 0), 0u);
    EXPECT_NE(q().messages[0].text.find("anna-"), std::string::npos);

    // A login answer with no passwords leaves nobody signed in, so the backup is refused with its
    // own caption.
    start({Q::Login{{}}});
    w().backupPasswordFile();
    EXPECT_EQ(q().messageTexts(), (std::vector<std::string>{"Please open Vaultrix and sign in!"}));
    EXPECT_EQ(q().messages[0].caption, "No user logined");
}

} // namespace
} // namespace vrx::app::testing
