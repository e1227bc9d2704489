/*
 * Opens the toolkit's modal folder picker at the given folder, limited to file URLs, and stores
 * the local path only on Ok.
 */
#include "gui/CFolderDialog.h"

#include <QFileDialog>
#include <QUrl>

namespace vrx::app {

CFolderDialog::Result CFolderDialog::exec() {
    const QUrl start = initial_.isEmpty() ? QUrl() : QUrl::fromLocalFile(initial_);
    const QUrl chosen = QFileDialog::getExistingDirectoryUrl(
        owner_, title_, start, QFileDialog::ShowDirsOnly, QStringList{"file"});
    // An empty URL means the picker was closed without a choice.
    if (chosen.isEmpty())
        return Result::Cancel;
    if (!chosen.isLocalFile())
        return Result::Failure;
    path_ = chosen.toLocalFile();
    return Result::Ok;
}

} // namespace vrx::app
