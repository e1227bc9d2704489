// Start-up steps, opening and creating password files behind the log-in, the log-in
// bookkeeping shown in the window, the user list and the password change.
#include "app/MainWindow.h"

#include "app/UserHistoryCombo.h"

namespace vrx::app {

void MainWindow::initialise() {
    initShell();
    state_.workspace = paths_.workspaceDir();
    userList_->LoadHistory(IniFile(paths_.profileFile()));
    createFirstSettings();
    reopenLastFile();
    state_.locked = false;
}

void MainWindow::createFirstSettings() {}
void MainWindow::reopenLastFile() {}
void MainWindow::recordLogin() {}
void MainWindow::addUser() {}
void MainWindow::openCommand() {}
bool MainWindow::openPasswordFile(const std::filesystem::path&) {
    return false;
}
void MainWindow::changePassword() {}
bool MainWindow::reauthenticate() {
    return false;
}
void MainWindow::chooseUser(const std::string&) {}

} // namespace vrx::app
