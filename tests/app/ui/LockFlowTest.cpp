// Locking: by the Lock button, after idle minutes and when the session locks its screen.
// After any of them no widget of the window holds a secret of the file; unlocking shows the
// file again.
#include "DailyUseFixture.h"

#include "gui/AutoLock.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace vrx::app::testing {
namespace {

using namespace std::chrono_literals;
using Clock = AutoLock::Clock;

class LockFlow : public DailyUse {
protected:
    void SetUp() override {
        DailyUse::SetUp();
        settings().writeString("Setting", "ShowHint", "1");
        addGroup("Bank");
        addItem("visa", "anna.k", "Pw-4711", "PIN 8642\nback of the card");
        w().findItem("visa"); // shows it in the item panel
        w().toggleShowPassword();
    }
    // Every text a widget of the window shows, tree nodes included.
    std::string allTexts() {
        std::string all;
        for (auto* e : w().findChildren<QLineEdit*>())
            all += e->text().toStdString() + "|";
        for (auto* e : w().findChildren<QPlainTextEdit*>())
            all += e->toPlainText().toStdString() + "|";
        for (QTreeWidgetItemIterator it(w().tree()); *it; ++it)
            all += (*it)->text(0).toStdString() + "|";
        return all;
    }
    void expectNothingOfTheFileShown() {
        const std::string all = allTexts();
        for (const char* secret : {"Pw-4711", "anna.k", "PIN 8642", "visa", "Bank"})
            EXPECT_EQ(all.find(secret), std::string::npos) << secret << " in " << all;
        EXPECT_EQ(w().itemPasswordField()->echoMode(), QLineEdit::Password);
    }
    void unlock() {
        q().add(ScriptedQuestions::Login{{"pw"}});
        w().RestoreFromTray(MainWindow::RestoreVia::DoubleClick);
        ASSERT_FALSE(w().state().locked);
    }
};

TEST_F(LockFlow, EveryLockEmptiesTheWindowAndUnlockingShowsTheFileAgain) {
    ASSERT_NE(allTexts().find("Pw-4711"), std::string::npos); // the fixture shows it
    const std::vector<std::pair<const char*, std::function<void()>>> locks = {
        {"Lock button", [&] { w().LockToTray(); }},
        {"screen locked", [&] { w().autoLock().screenLockChanged(true); }},
    };
    for (const auto& [name, lock] : locks) {
        SCOPED_TRACE(name);
        w().searchField()->setText("vi");
        lock();
        EXPECT_TRUE(w().state().locked);
        EXPECT_FALSE(w().isVisible());
        expectNothingOfTheFileShown();
        unlock();
        EXPECT_EQ(childTexts(w().root()), std::vector<std::string>{"Bank"});
        EXPECT_EQ(childTexts(node({"Bank"})), std::vector<std::string>{"visa"});
    }
    EXPECT_EQ(q().hints, 0); // locking by itself asks nothing
}

TEST_F(LockFlow, IdleLockComesAfterTheMinutesOfTheOptionsCountedFromTheLastInput) {
    const auto t0 = Clock::now();
    w().autoLock().tick(t0 + 24h); // off by default
    EXPECT_FALSE(w().state().locked);

    settings().writeString("Setting", "AutoLockMinutes", "5");
    start({ScriptedQuestions::Login{{"pw"}}}); // reopens the last file
    ASSERT_EQ(w().currentUser(), "anna");
    auto& lock = w().autoLock();
    lock.activity(t0 + 1min);
    lock.tick(t0 + 5min);
    EXPECT_FALSE(w().state().locked);
    lock.activity(t0 + 5min);
    lock.tick(t0 + 9min);
    EXPECT_FALSE(w().state().locked); // four minutes since the last input
    lock.tick(t0 + 10min);
    EXPECT_TRUE(w().state().locked);
    expectNothingOfTheFileShown();
}

TEST_F(LockFlow, LockingByItselfWaitsWhileADialogIsOpen) {
    // A dialog may hold what the user typed; closing it would lose that.
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    w().autoLock().screenLockChanged(true);
    EXPECT_FALSE(w().state().locked);
    dialog.close();
    w().autoLock().screenLockChanged(true);
    EXPECT_TRUE(w().state().locked);
}

TEST_F(LockFlow, NobodySignedInIsNotLockedByItself) {
    settings().writeString("Setting", "LoadFile", "0"); // no file at start-up
    start();
    w().autoLock().screenLockChanged(true);
    EXPECT_FALSE(w().state().locked);
    EXPECT_EQ(q().hints, 0);
}

} // namespace
} // namespace vrx::app::testing
