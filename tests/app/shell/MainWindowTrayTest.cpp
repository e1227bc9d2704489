// Lock, minimise and restore through the notification area, the hint before it, and the
// exit actions, on the offscreen platform with scripted dialogs.
#include "../QtTestApp.h"
#include "common/IniFile.h"
#include "gui/MainWindow.h"
#include "gui/ShellPlatform.h"
#include "gui/TrayIcon.h"
#include "support/ScriptedQuestions.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace vrx;
using namespace vrx::app;
using Step = vrx::app::testing::ScriptedQuestions;
using Via = MainWindow::RestoreVia;

namespace {

// Each test builds a MainWindow in a new mkdtemp home with its hot keys and typing turned off,
// initialises and shows it, and keeps its TrayIcon child. Dialogs come from the scripted
// questions.
class MainWindowTrayTest : public ::testing::Test {
protected:
    fs::path home;
    Step questions;
    std::unique_ptr<MainWindow> window;
    TrayIcon* tray = nullptr;

    void SetUp() override {
        vrx::test::qtApp();
        // No desktop services: no hot keys, no typing.
        ShellPlatform::current().makeHotKeys = [] { return nullptr; };
        ShellPlatform::current().makeTyping = [] { return nullptr; };
        char tmpl[] = "/tmp/vrx-tray-XXXXXX";
        home = ::mkdtemp(tmpl);
        window = std::make_unique<MainWindow>(AppPaths::resolve(home / "bin" / "vaultrix", home),
                                              questions);
        window->initialise();
        window->show();
        tray = window->findChild<TrayIcon*>();
        ASSERT_NE(tray, nullptr);
    }
    void TearDown() override {
        // The window is destroyed before its home directory is removed.
        window.reset();
        fs::remove_all(home);
    }

    // Opens the settings file anew on each call. showHint gives "-" when ShowHint is missing.
    IniFile settings() const { return IniFile(window->paths().settingsFile()); }
    std::string showHint() const { return settings().getString("Setting", "ShowHint", "-"); }

public:
    // What the user sees: window shown, icon there and its tip, locked.
    struct Seen {
        bool visible;
        bool icon;
        std::string tip;
        bool locked;
        bool operator==(const Seen&) const = default;
    };

protected:
    Seen seen() const {
        return {window->isVisible(), tray->isPresent(), tray->tip().toStdString(),
                window->state().locked};
    }
};

// GoogleTest uses this to print a Seen in failure messages.
void PrintTo(const MainWindowTrayTest::Seen& s, std::ostream* os) {
    *os << "{visible " << s.visible << ", icon " << s.icon << " \"" << s.tip << "\", locked "
        << s.locked << "}";
}

const char* kLockedTip = "Double click to open window";

} // namespace

// A hint is shown on lock or hide while ShowHint is not "1". Dismissed writes nothing, Close keeps
// "0", and CloseDontShowAgain writes "1", after which no hint is shown again.
TEST_F(MainWindowTrayTest, HintShowsUntilTickedAndClosedAndThenNeverAgain) {
    settings().writeString("Setting", "ShowHint", "0");
    questions.add(Step::Hint{HintAnswer::Dismissed}); // Escape: writes nothing
    window->LockToTray();
    EXPECT_EQ(showHint(), "0");
    window->RestoreFromTray(Via::DoubleClick);

    settings().deleteKey("Setting", "ShowHint"); // missing counts as "0"
    questions.add(Step::Hint{HintAnswer::Close});
    window->HideToTray();
    EXPECT_EQ(showHint(), "0");
    window->RestoreFromTray(Via::DoubleClick);

    questions.add(Step::Hint{HintAnswer::CloseDontShowAgain});
    window->LockToTray();
    EXPECT_EQ(showHint(), "1");
    EXPECT_EQ(questions.hints, 3);
    window->RestoreFromTray(Via::DoubleClick);

    // From now on neither lock nor minimise asks (an unexpected hint would throw).
    window->LockToTray();
    window->RestoreFromTray(Via::OpenMenu);
    window->HideToTray();
    EXPECT_EQ(questions.hints, 3);
    EXPECT_TRUE(questions.scriptDone());
}

TEST_F(MainWindowTrayTest, LockHideAndRestoreWithNobodySignedIn) {
    settings().writeString("Setting", "ShowHint", "1");
    // ShowHint is "1", so no hint step is needed for any lock or hide in this test.
    EXPECT_EQ(seen(), (Seen{true, false, "", false}));

    window->HideToTray();
    EXPECT_EQ(seen(), (Seen{false, true, "Vaultrix", false}));
    emit tray->doubleClicked(); // back without a password
    EXPECT_EQ(seen(), (Seen{true, false, "", false}));

    window->LockToTray();
    EXPECT_EQ(seen(), (Seen{false, true, kLockedTip, true}));
    // Nobody signed in: no password asked, and the flag stays until the next log-in.
    emit tray->doubleClicked();
    // Nobody is signed in, so the window is shown without a password but locked stays true.
    EXPECT_EQ(seen(), (Seen{true, false, "", true}));

    window->state().locked = false;
    window->HideToTray();
    // The Lock action sets locked even though the window is already hidden, while the tip stays
    // "Vaultrix".
    tray->action("Lock")->trigger(); // already in the tray: no hint, the tip stays
    EXPECT_EQ(seen(), (Seen{false, true, "Vaultrix", true}));
    tray->action("Open")->trigger();
    EXPECT_EQ(seen(), (Seen{true, false, "", true}));
    EXPECT_TRUE(questions.loginUsers.empty());
}

TEST_F(MainWindowTrayTest, ExitWhileLockedRunsTheExitActionsWithoutAPassword) {
    settings().writeString("Setting", "ShowHint", "1");
    // Creates and signs in the user anna, so there is a workspace to remove at exit.
    questions.add(Step::Account{{{"anna", "pw1", "pw1", ""}}});
    window->addUser();
    ASSERT_EQ(window->currentUser(), "anna");
    fs::create_directories(window->state().workspace / "Mail");
    window->LockToTray();
    QGuiApplication::clipboard()->setText(QStringLiteral("copied password"));

    tray->action("Exit")->trigger();

    EXPECT_TRUE(questions.loginUsers.empty());
    // Exit while locked asks for no password, removes the workspace, removes the icon, hides the
    // window and clears the clipboard.
    EXPECT_FALSE(fs::exists(window->state().workspace));
    EXPECT_FALSE(tray->isPresent());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty()); // "ClearClip" is "1"
}

TEST_F(MainWindowTrayTest, ClipboardIsClearedAtExitOnlyWhenClearClipIsOne) {
    struct Case {
        std::optional<std::string> clearClip;
        bool kept;
    } cases[] = {{"0", true}, {"1", false}, {std::nullopt, false}, {"10", false}, {"yes", true}};
    for (const auto& c : cases) {
        if (c.clearClip)
            settings().writeString("Setting", "ClearClip", *c.clearClip);
        else
            settings().deleteKey("Setting", "ClearClip");
        MainWindow other(window->paths(), questions);
        other.initialise();
        QGuiApplication::clipboard()->setText(QStringLiteral("copied password"));
        // reject runs the same exit steps on a second window that shares the paths.
        other.reject();
        EXPECT_EQ(QGuiApplication::clipboard()->text().isEmpty(), !c.kept)
            << c.clearClip.value_or("(missing)");
    }
}

TEST_F(MainWindowTrayTest, SignedInAndLockedTheWayBackAsksForTheAccessPassword) {
    questions.add(Step::Account{{{"anna", "pw1", "pw1", ""}}});
    window->addUser();
    ASSERT_EQ(window->currentUser(), "anna");
    const Seen lockedAway{false, true, kLockedTip, true};
    const Seen shown{true, false, "", false};

    struct Case {
        Via via;
        std::vector<std::string> tries; // Cancel when they run out
        // ShowHint is "1" while locking so that no hint is shown, then set to "0", so only a
        // refusal through Open that locks again shows a hint.
        bool hintAfter;                 // "ShowHint" is "0": a refusal through "Open" locks anew
        Seen after;
    } cases[] = {
        {Via::DoubleClick, {"pw1"}, false, shown},
        {Via::OpenMenu, {"wrong", "pw1"}, false, shown},
        {Via::DoubleClick, {"wrong"}, false, lockedAway},
        {Via::OpenMenu, {"wrong"}, true, lockedAway},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.via == Via::DoubleClick ? "double click " : "Open ") +
                     c.tries.back());
        settings().writeString("Setting", "ShowHint", "1");
        window->LockToTray();
        ASSERT_EQ(seen(), lockedAway);
        settings().writeString("Setting", "ShowHint", "0");
        questions.hints = 0;
        questions.add(Step::Login{c.tries});
        if (c.hintAfter)
            questions.add(Step::Hint{HintAnswer::Dismissed});

        window->RestoreFromTray(c.via);
        EXPECT_EQ(seen(), c.after);
        EXPECT_EQ(questions.hints, c.hintAfter ? 1 : 0);
        EXPECT_TRUE(questions.scriptDone());

        // A refused try leaves the window locked away, and the right password on a double click
        // still brings it back.
        if (c.after.locked) { // still the way back: the right password
            questions.add(Step::Login{{"pw1"}});
            window->RestoreFromTray(Via::DoubleClick);
            EXPECT_EQ(seen(), shown);
        }
    }
}
