// Copying an item's user name or password from the main window, and the clipboard's
// clean-up: after the time the options give, and only while it still holds what was copied.
#include "DailyUseFixture.h"

#include "gui/ClipboardGuard.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

namespace vrx::app::testing {
namespace {

class ClipboardFlow : public DailyUse {
protected:
    void prepare() override { settings().writeString("Setting", "ClipboardSeconds", "1"); }
    void SetUp() override {
        DailyUse::SetUp();
        addGroup("Mail");
        addItem("gmail", "anna@example.org", "s3cret!");
    }
    void press(Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(w().tree(), &event);
    }
    QAction* menuAction(const char* name) { return w().itemMenu()->findChild<QAction*>(name); }
    static bool markedSecret() {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data != nullptr && data->data(ClipboardGuard::kHintFormat) == "secret";
    }
};

TEST_F(ClipboardFlow, KeysAndMenuCopyTheSelectedItemsFieldsMarkedAsSecret) {
    w().selectNode(node({"Mail", "gmail"}));
    press(Qt::Key_B);
    EXPECT_EQ(clipboardText(), "anna@example.org");
    EXPECT_TRUE(markedSecret());
    press(Qt::Key_C);
    EXPECT_EQ(clipboardText(), "s3cret!");
    EXPECT_TRUE(markedSecret());

    QGuiApplication::clipboard()->clear();
    ASSERT_NE(menuAction("copyUserNameAction"), nullptr);
    menuAction("copyUserNameAction")->trigger();
    EXPECT_EQ(clipboardText(), "anna@example.org");
    menuAction("copyPasswordAction")->trigger();
    EXPECT_EQ(clipboardText(), "s3cret!");

    // A group has nothing to copy: what the clipboard holds stays.
    QGuiApplication::clipboard()->setText("mine");
    w().selectNode(node({"Mail"}));
    press(Qt::Key_C);
    press(Qt::Key_B);
    EXPECT_EQ(clipboardText(), "mine");
    EXPECT_TRUE(q().messages.empty());
}

TEST_F(ClipboardFlow, SecretIsClearedAfterTheTimeButWhatTheUserCopiedSinceStays) {
    w().selectNode(node({"Mail", "gmail"}));
    w().copyPassword();
    EXPECT_EQ(clipboardText(), "s3cret!");
    EXPECT_TRUE(QTest::qWaitFor([] { return clipboardText().isEmpty(); }, 5'000));

    w().copyPassword();
    QGuiApplication::clipboard()->setText("copied by the user");
    QTest::qWait(1'500); // past the time
    EXPECT_EQ(clipboardText(), "copied by the user");
}

TEST_F(ClipboardFlow, LockAndExitClearTheSecretAtOnce) {
    settings().writeString("Setting", "ClipboardSeconds", "600");
    settings().writeString("Setting", "ShowHint", "1");
    w().selectNode(node({"Mail", "gmail"}));
    w().copyUserName();
    w().LockToTray();
    EXPECT_EQ(clipboardText(), "");

    // Exit without "clear clipboard when exiting" still takes back the program's own secret.
    settings().writeString("Setting", "ClearClip", "0");
    q().add(ScriptedQuestions::Login{{"pw"}});
    w().RestoreFromTray(MainWindow::RestoreVia::DoubleClick);
    w().selectNode(node({"Mail", "gmail"}));
    w().copyPassword();
    w().runExitActions();
    EXPECT_EQ(clipboardText(), "");
}

} // namespace
} // namespace vrx::app::testing
