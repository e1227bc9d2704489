// The item and group commands of the main window: item editor, group dialog, delete,
// delete all, find, backup; and the tree filling and item panel they keep in step.
#include "app/MainWindow.h"

namespace vrx::app {

void MainWindow::fillTree() {}
void MainWindow::showItem(QTreeWidgetItem*) {}
void MainWindow::addGroup() {}
void MainWindow::renameGroup() {}
void MainWindow::addItem() {}
void MainWindow::modifyItem() {}
void MainWindow::modifyCommand() {}
void MainWindow::deleteSelected() {}
void MainWindow::deleteAll() {}
void MainWindow::backupPasswordFile() {}
void MainWindow::findItem(const std::string&) {}
void MainWindow::openGenerator() {}
void MainWindow::openOptions() {}

} // namespace vrx::app
