// Tray, hot keys, lock/hide/restore, help, About and the exit actions of MainWindow.
//
// Owned by the tray/shell work: these are placeholders so that the window builds and runs
// before that work lands; replace them freely (this file is not edited elsewhere).
#include "app/MainWindow.h"

#include <QWidget>

namespace vrx::app {

struct MainWindow::ShellParts {};

void MainWindow::ShellPartsDeleter::operator()(ShellParts* p) const {
    delete p;
}

void MainWindow::initShell() {}

void MainWindow::LockToTray() {
    hide();
    state_.locked = true;
}

void MainWindow::HideToTray() {
    showMinimized();
}

void MainWindow::RestoreFromTray(RestoreVia) {
    if (state_.locked && !state_.currentUser.empty() && !reauthenticate())
        return;
    showNormal();
}

void MainWindow::OnHotKey(int) {}

void MainWindow::ShowHelp(const std::string&) {}

void MainWindow::ShowAbout() {}

void MainWindow::VisitWebsite() {}

void MainWindow::runExitActions() {
    if (exitActionsDone_)
        return;
    exitActionsDone_ = true;
    clearViews();
}

} // namespace vrx::app
