#pragma once

#include "session/Settings.h"

#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QLineEdit;
class QPushButton;

namespace vrx::app {

// Runs a folder browser with the given title; nothing on cancel. The default runs
// CFolderDialog; the main window may route it through ModalQuestions::askFolder, tests script it.
using FolderChooser = std::function<std::optional<std::filesystem::path>(const std::string& title)>;

// Options page "Work Folder": "PasswordPath" and "BackupPath". Typing into a field does not
// enable "Apply"; only a completed "Browse" does, and "Apply" then stores both fields as
// they stand. The directories are neither checked nor created here.
class WorkFolderPage : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kPasswordTitle =
        "Select the folder you want to auto save password file to:";
    static constexpr const char* kBackupTitle =
        "Select the folder you want to backup password file to:";

    WorkFolderPage(Settings& settings, FolderChooser chooseFolder, QWidget* parent = nullptr);

    void apply();

private:
    void browse(QLineEdit* field, const char* title);

    Settings& settings_;
    FolderChooser chooseFolder_;
    QLineEdit* passwordDir_;
    QLineEdit* backupDir_;
    QPushButton* apply_;
};

} // namespace vrx::app
