// Keeping the window in step with its password file when another program (the command-line
// tool, a second desktop, a sync tool) changes the file: merged saves are reported, and an
// idle window takes changes made elsewhere into its tree.
#include "gui/MainWindow.h"
#include "gui/PasswordTree.h"
#include "store/PasswordFile.h"

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace vrx::app {

namespace PasswordTree = gui::PasswordTree;
namespace fs = std::filesystem;

namespace {

// A stat of the file per tick while its identity is unchanged; cheap enough to run often.
constexpr int kDiskWatchIntervalMs = 2000;

} // namespace

void MainWindow::watchFileOnDisk() {
    auto* timer = new QTimer(this);
    timer->setObjectName("diskWatchTimer");
    connect(timer, &QTimer::timeout, this, &MainWindow::refreshIfChangedOnDisk);
    timer->start(kDiskWatchIntervalMs);
}

void MainWindow::refreshIfChangedOnDisk() {
    // Never under a dialog that works on the Workspace, nor while the window is locked.
    if (file_ == nullptr || !file_->isOpen() || state_.locked ||
        QApplication::activeModalWidget() != nullptr)
        return;
    store::Result r;
    try {
        if (!file_->changedOnDisk())
            return;
        r = file_->refreshFromDisk();
    } catch (const std::exception&) {
        return; // the next save meets the same trouble and reports it
    }
    if (r.ok())
        refillTreeKeepingSelection();
}

void MainWindow::showSaveNotice(const store::Result& result) {
    if (result.notice.empty())
        return;
    refillTreeKeepingSelection();
    questions_.tell(result.notice, kAppName, MessageIcon::Information);
}

void MainWindow::refillTreeKeepingSelection() {
    const QTreeWidgetItem* selected = selectedNode();
    const fs::path was = selected != nullptr ? nodePath(selected) : fs::path();
    const bool wasItem = selected != nullptr && PasswordTree::isItem(selected);
    fillTree();
    if (was.empty())
        return;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if (PasswordTree::isItem(*it) == wasItem && nodePath(*it) == was) {
            selectNode(*it);
            if (wasItem)
                showItem(*it);
            return;
        }
}

} // namespace vrx::app
