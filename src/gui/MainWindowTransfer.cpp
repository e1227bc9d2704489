// "Import..." and "Export..." of the tree's context menu; the flows themselves are Qt-free
// (session/TransferFlow).
#include "gui/MainWindow.h"

#include "gui/PasswordTree.h"
#include "session/TransferFlow.h"
#include "store/PasswordFile.h"
#include "store/Workspace.h"

#include <QTreeWidgetItem>

namespace vrx::app {

// Imports into the group where a new entry would go and names it to the user as "My Passwords" for
// the root or "the group" plus its text. The tree is refilled and the file saved only when the
// flow did not throw and reports an import.
void MainWindow::importEntries() {
    if (file_ == nullptr || !file_->isOpen() || root() == nullptr || workspace_ == nullptr)
        return;
    QTreeWidgetItem* group = groupForNew();
    const auto name =
        group == root() ? std::string("My Passwords") : "the group " + group->text(0).toStdString();
    bool imported = false;
    if (!guarded([&] {
            imported = ImportFlow(questions_, *cipher_, workspace_->root(), nodePath(group), name);
        }))
        return;
    if (!imported)
        return;
    fillTree();
    saveFile();
}

void MainWindow::exportEntries() {
    if (file_ == nullptr || !file_->isOpen() || workspace_ == nullptr)
        return;
    // Errors thrown by the export are shown through guarded.
    guarded([&] { ExportFlow(questions_, *cipher_, workspace_->root(), currentUser()); });
}

} // namespace vrx::app
