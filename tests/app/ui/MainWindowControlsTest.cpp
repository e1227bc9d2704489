// The main window's controls, captions, tooltips and menus as the user sees them.
#include "gui/MainWindow.h"
#include "support/ScriptedQuestions.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using vrx::app::MainWindow;
using vrx::app::testing::ScriptedQuestions;

namespace {

// Flattens a menu into one string per action, in menu order, with each separator written as "-" so
// the expected lists show where dividers fall; texts keep their & markers and any tab-separated
// shortcut, e.g. "Copy Password\tCtrl+C".
std::vector<std::string> menuTexts(QMenu* menu) {
    std::vector<std::string> out;
    for (auto* a : menu->actions())
        out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return out;
}

TEST(MainWindowControls, ButtonsCarryTheirCaptionsAndTooltips) {
    ScriptedQuestions q;
    MainWindow w(vrx::AppPaths{}, q);
    // An empty tip in the table means the button must have no tooltip at all; it does not mean the
    // tooltip goes unchecked.
    struct Case {
        const char* name;
        const char* text;
        const char* tip;
    } cases[] = {
        {"addUserButton", "Add &User", ""},
        {"openButton", "&Open", "Open a password file"},
        {"addButton", "&Add", ""},
        {"deleteButton", "&Delete", ""},
        {"modifyButton", "&Modify", ""},
        {"generatorButton", "&Generator", ""},
        {"settingButton", "&Setting", "setting options"},
        {"helpButton", "&Help", ""},
        {"lockButton", "&Lock", "Lock application and Minimize the window"},
        {"searchButton", "Search", ""},
        {"changePasswordButton", "&Change Password", "Change User Password"},
    };
    for (const auto& c : cases) {
        // Buttons are looked up by object name; ASSERT_NE returns from the whole test, so a
        // missing button skips every case after it.
        auto* b = w.button(c.name);
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->text().toStdString(), c.text);
        EXPECT_EQ(b->toolTip().toStdString(), c.tip) << c.name;
    }
    // Open is the dialog-style default button, so Enter triggers it.
    EXPECT_TRUE(w.button("openButton")->isDefault());
    EXPECT_EQ(w.findChild<QToolButton*>("minimizeButton")->toolTip(), "Minimize the window");
    EXPECT_EQ(w.findChild<QToolButton*>("closeButton")->toolTip(), "Exit Vaultrix");
    // The window is frameless, so the minimize and close tool buttons checked above stand in for
    // the system title bar.
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
}

TEST(MainWindowControls, MenusListTheirEntriesInOrder) {
    ScriptedQuestions q;
    MainWindow w(vrx::AppPaths{}, q);
    // Entries are compared exactly, so the trailing spaces in "Delete " and "Delete All " and the
    // "\tCtrl+B" shortcut suffixes are part of what is expected.
    EXPECT_EQ(menuTexts(w.itemMenu()),
              (std::vector<std::string>{"Add New Group", "Rename Group", "-",
                                        "Add New Password Item", "Modify Password Item", "-",
                                        "Delete ", "Delete All ", "Backup Password File",
                                        "Import...", "Export...", "-", "Password Generator", "-",
                                        "Copy User Name\tCtrl+B", "Copy Password\tCtrl+C"}));
    EXPECT_EQ(menuTexts(w.addMenu()),
              (std::vector<std::string>{"Add New &Group", "Add New Password Item"}));
    EXPECT_EQ(menuTexts(w.helpMenu()),
              (std::vector<std::string>{"Contents", "Visit Our Website", "About"}));
}

TEST(MainWindowControls, PasswordFieldIsMaskedUntilShownAndMaskedAgain) {
    ScriptedQuestions q;
    MainWindow w(vrx::AppPaths{}, q);
    auto* field = w.itemPasswordField();
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.showPasswordButton()->toolTip(), "Show Password");
    // Each toggle flips the echo mode and the tooltip together; the tooltip names what the next
    // click will do.
    w.toggleShowPassword();
    EXPECT_EQ(field->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(w.showPasswordButton()->toolTip(), "Hide Password");
    w.toggleShowPassword();
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.showPasswordButton()->toolTip(), "Show Password");
}

} // namespace
