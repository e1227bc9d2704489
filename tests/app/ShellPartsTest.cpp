// The shell's small Qt parts on their own: the hint, the tray icon and the quit signals.
#include "QtTestApp.h"
#include "gui/HintDialog.h"
#include "gui/QuitSignals.h"
#include "gui/TrayIcon.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

using namespace vrx::app;

namespace {
class ShellParts : public ::testing::Test {
protected:
    // Every widget needs the single QApplication, so it is made before each test.
    void SetUp() override { vrx::test::qtApp(); }
};
} // namespace

// Close with the box ticked gives CloseDontShowAgain, Close without the tick gives Close, and
// reject gives Dismissed whether or not the box is ticked.
TEST_F(ShellParts, HintTellsHowItWasLeft) {
    struct Case {
        bool tick;
        bool pressClose;
        HintDialog::Answer expected;
    } cases[] = {
        {false, true, HintDialog::Answer::Close},
        {true, true, HintDialog::Answer::CloseDontShowAgain},
        {true, false, HintDialog::Answer::Dismissed}, // Escape: the box does not count
    };
    for (const auto& c : cases) {
        HintDialog hint;
        EXPECT_EQ(hint.windowTitle(), QStringLiteral("Hint:"));
        hint.dontShowAgain()->setChecked(c.tick);
        // A zero-delay timer runs once exec has started its modal loop, so the click or reject
        // ends that loop instead of exec blocking the test.
        QTimer::singleShot(0, &hint, [&] {
            if (c.pressClose)
                hint.findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
            else
                hint.reject();
        });
        hint.exec();
        EXPECT_EQ(hint.answer(), c.expected) << c.tick << c.pressClose;
    }
}

// Only the first add sets the tip. A second add while the icon is present is ignored, and after
// remove the next add sets its own tip.
TEST_F(ShellParts, TrayIconKeepsTheFirstTipUntilRemoved) {
    TrayIcon tray{QIcon()};
    EXPECT_FALSE(tray.isPresent());
    tray.remove(); // nothing there: no effect
    tray.add(TrayIcon::kTipLocked);
    tray.add(TrayIcon::kTipVaultrix); // already there: changes nothing
    EXPECT_TRUE(tray.isPresent());
    EXPECT_EQ(tray.tip(), QString::fromLatin1(TrayIcon::kTipLocked));
    tray.remove();
    EXPECT_FALSE(tray.isPresent());
    tray.add(TrayIcon::kTipVaultrix);
    EXPECT_EQ(tray.tip(), QStringLiteral("Vaultrix"));
}

TEST_F(ShellParts, TrayMenuHoldsTheEntriesInOrder) {
    TrayIcon tray{QIcon()};
    QStringList texts;
    for (QAction* a : tray.menu()->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(texts, (QStringList{"Lock", "Open", "-", "WebSite", "About", "-", "Exit"}));

    QSignalSpy exits(&tray, &TrayIcon::exitChosen);
    QSignalSpy locks(&tray, &TrayIcon::lockChosen);
    tray.action("Exit")->trigger();
    tray.action("Lock")->trigger();
    EXPECT_EQ(exits.count(), 1);
    EXPECT_EQ(locks.count(), 1);
}

TEST_F(ShellParts, TerminationSignalsArriveAsQuitRequests) {
    // Each signal gets a new QuitSignals. spy.wait runs the event loop for up to two seconds, and
    // the emitted argument is the signal number.
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        QuitSignals quitSignals;
        QSignalSpy spy(&quitSignals, &QuitSignals::quitRequested);
        ::raise(sig); // would end the test program without the handler
        ASSERT_TRUE(spy.wait(2000)) << sig;
        EXPECT_EQ(spy.front().front().toInt(), sig);
    }
}
