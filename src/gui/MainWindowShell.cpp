// Tray, hot keys, lock/hide/restore, help, About and the exit actions of MainWindow.
#include "crypto/RecordCipher.h"
#include "gui/AboutDialog.h"
#include "gui/ClipboardGuard.h"
#include "gui/HelpLauncher.h"
#include "gui/HotKeyNotifier.h"
#include "gui/Icons.h"
#include "gui/MainWindow.h"
#include "gui/QuitSignals.h"
#include "gui/ShellPlatform.h"
#include "gui/TrayIcon.h"
#include "session/AutoFillFlow.h"
#include "session/Settings.h"
#include "store/Backup.h"
#include "store/DeleteTree.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

namespace vrx::app {

namespace {
// Ids of the two global hot keys; both go to OnHotKey, which ignores the id.
constexpr int kHotKeyWinA = 100;
constexpr int kHotKeyAltA = 101;
} // namespace

// Implements AutoFillHost for the auto-fill flow and holds the tray icon and hot-key notifier,
// both created with the window as Qt parent. tray and hotKeys stay null until initShell sets them
// just after construction, so the flow must not reach the tray before then.
struct MainWindow::ShellParts final : AutoFillHost {
    explicit ShellParts(MainWindow& window)
        : w(window),
          flow(*this, window.questions(), window.state(), ShellPlatform::current().makeTyping) {}

    // AutoFillHost
    platform::WindowHandle mainWindow() override {
        // Hands the flow the native window id of the main window.
        return static_cast<platform::WindowHandle>(w.winId());
    }
    void bringToFront() override {
        // Only a visible window is raised; a hidden or locked one stays hidden.
        if (w.isVisible()) {
            w.raise();
            w.activateWindow();
        }
    }
    bool signedIn() override { return !w.currentUser().empty(); }
    bool reauthenticate() override { return w.reauthenticate(); }
    void lockToTray() override { w.LockToTray(); }
    void removeTrayIcon() override { tray->remove(); }
    // The kTipVaultrix tip marks a hidden but unlocked window; kTipLocked marks a locked one.
    void hideToTray() override {
        tray->add(TrayIcon::kTipVaultrix);
        w.hide();
    }
    store::ItemFields readItem(const std::filesystem::path& itemFile) override {
        return store::ReadItem(w.cipher(), itemFile, store::ItemReadOptions::viewer());
    }

    // The hint before going into the notification area, unless "ShowHint" says no.
    void hint() {
        Settings settings(w.paths());
        if (settings.hintSuppressed())
            return;
        // Close clears the suppression and CloseDontShowAgain sets it; Dismissed leaves the
        // setting as it was.
        switch (w.questions().askHint()) {
        case HintAnswer::Close:
            settings.setHintSuppressed(false);
            break;
        case HintAnswer::CloseDontShowAgain:
            settings.setHintSuppressed(true);
            break;
        case HintAnswer::Dismissed:
            break;
        }
    }

    void showWindow() {
        w.showNormal();
        w.raise();
        w.activateWindow();
    }

    MainWindow& w;
    TrayIcon* tray = nullptr;
    HotKeyNotifier* hotKeys = nullptr;
    AutoFillFlow flow;
};

// Defined here, where ShellParts is complete, so the header can hold a unique_ptr to a type it
// only declares.
void MainWindow::ShellPartsDeleter::operator()(ShellParts* p) const {
    delete p;
}

// Idempotent: each shell entry point calls it first, so the shell exists however the window was
// reached.
void MainWindow::initShell() {
    if (shell_)
        return;
    shell_.reset(new ShellParts(*this));
    auto& s = *shell_;

    s.tray = new TrayIcon(Icons::icon(Icons::Kind::App), this);
    // Locking from the tray menu works like LockQuietly but keeps the kTipVaultrix tip.
    connect(s.tray, &TrayIcon::lockChosen, this, [this] {
        // Already in the tray: no hint, the icon stays as it is.
        shell_->tray->add(TrayIcon::kTipVaultrix);
        hide();
        state_.locked = true;
        forgetSecrets();
    });
    connect(s.tray, &TrayIcon::openChosen, this, [this] { RestoreFromTray(RestoreVia::OpenMenu); });
    connect(s.tray, &TrayIcon::doubleClicked, this,
            [this] { RestoreFromTray(RestoreVia::DoubleClick); });
    connect(s.tray, &TrayIcon::websiteChosen, this, &MainWindow::VisitWebsite);
    connect(s.tray, &TrayIcon::aboutChosen, this, &MainWindow::ShowAbout);
    // The tray's Exit and the quit signals below both end the program through reject.
    connect(s.tray, &TrayIcon::exitChosen, this, &MainWindow::reject);

    // A key another program holds is silently left out.
    s.hotKeys = new HotKeyNotifier(ShellPlatform::current().makeHotKeys(), this);
    s.hotKeys->registerHotKey(kHotKeyWinA, platform::GlobalHotKeys::kModWin, 'A');
    s.hotKeys->registerHotKey(kHotKeyAltA, platform::GlobalHotKeys::kModAlt, 'A');
    connect(s.hotKeys, &HotKeyNotifier::hotKeyPressed, this, &MainWindow::OnHotKey);

    // kill, logout and Ctrl+C end the program through the exit actions too.
    auto* quit = new QuitSignals(this);
    connect(quit, &QuitSignals::quitRequested, this, &MainWindow::reject);
    // aboutToQuit also runs the exit actions; exitActionsDone_ makes any second call a no-op.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MainWindow::runExitActions);
}

// Same as LockQuietly, but shows the tray hint first unless it is suppressed.
void MainWindow::LockToTray() {
    initShell();
    shell_->hint();
    LockQuietly();
}

void MainWindow::LockQuietly() {
    initShell();
    shell_->tray->add(TrayIcon::kTipLocked);
    hide();
    state_.locked = true;
    forgetSecrets();
}

void MainWindow::HideToTray() {
    initShell();
    shell_->hint();
    shell_->tray->add(TrayIcon::kTipVaultrix);
    hide();
}

// When the window is locked and someone is signed in, the password is asked again. On success the
// window is shown. A failed double click relocks silently, while a failed Open menu choice goes
// through LockToTray and may show the hint. Otherwise the icon is removed and the window shown.
void MainWindow::RestoreFromTray(RestoreVia via) {
    initShell();
    auto& s = *shell_;
    if (state_.locked && !currentUser().empty()) {
        s.tray->remove();
        if (reauthenticate()) {
            s.showWindow();
        } else if (via == RestoreVia::DoubleClick) {
            s.tray->add(TrayIcon::kTipLocked);
            hide();
            state_.locked = true;
        } else {
            LockToTray();
        }
        return;
    }
    s.tray->remove();
    s.showWindow();
}

void MainWindow::OnHotKey(int) {
    initShell();
    shell_->flow.onHotKey();
}

void MainWindow::ShowHelp(const std::string& topic) {
    HelpLauncher::showHelp(topic);
}

void MainWindow::ShowAbout() {
    AboutDialog about(this);
    about.exec();
}

void MainWindow::VisitWebsite() {
    // Without a browser set up on the desktop the request vanishes silently; say so.
    if (!HelpLauncher::openWebsite())
        questions_.tell("The web site could not be opened: this desktop has no program set up "
                        "to open web pages.",
                        kAppName, MessageIcon::Information);
}

// Runs at most once. The backup is made before the Workspace tree is deleted, and the tree is
// deleted only when state_.workspace is non-empty, which initialise clears when the Workspace was
// refused. shell_ can be null if initShell never ran.
void MainWindow::runExitActions() {
    if (exitActionsDone_)
        return;
    exitActionsDone_ = true;
    // The popup menus are Qt children of the window and go with it.
    clipboard_->clearIfOurs();
    store::AutoBackupOnExit(currentFile(), currentUser(), settings_, paths_.defaultBackupDir());
    if (Settings(paths_).clearClip()) {
        // Whatever it holds, also another program's content.
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->clear(QClipboard::Clipboard);
        if (ShellPlatform::current().clearClipboard)
            ShellPlatform::current().clearClipboard();
    }
    if (!state_.workspace.empty())
        store::DeleteTree(state_.workspace);
    if (shell_)
        shell_->hotKeys->releaseAll();
    clearViews();
    if (shell_)
        shell_->tray->remove();
}

} // namespace vrx::app
