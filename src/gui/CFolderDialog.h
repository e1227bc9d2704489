#pragma once

#include <QString>

class QWidget;

namespace vrx::app {

// The folder browser: directories of the file system only, with an edit box for typing a
// path (the toolkit's own folder dialog, which refuses a name that is not a folder).
class CFolderDialog {
public:
    enum class Result { Ok, Cancel, Failure };

    // initialFolder may be empty (the dialog then starts in the working directory).
    CFolderDialog(QString title, QString initialFolder, QWidget* owner)
        : title_(std::move(title)), initial_(std::move(initialFolder)), owner_(owner) {}

    // Modal. Failure: a folder was chosen that has no file-system path.
    Result exec();
    // The chosen folder after Ok.
    const QString& folderPath() const { return path_; }

private:
    QString title_;
    QString initial_;
    QWidget* owner_;
    QString path_;
};

} // namespace vrx::app
