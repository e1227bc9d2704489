#pragma once

#include "common/AppPaths.h"
#include "gui/UserListControl.h"
#include "gui/WorkFolderPage.h"
#include "platform/Autostart.h"
#include "session/Settings.h"

#include <QDialog>
#include <filesystem>
#include <memory>

class QTabWidget;

namespace vrx::app {

class SystemPage;
class UserListPage;

// "Setting Options": the pages "System", "Work Folder" and "User List" in a tab control,
// "Previous" and "Next" (both wrap around) above it and "Close" below. Every page's "Apply"
// writes at once; closing discards what was not applied. Enter does nothing; Escape closes.
//
// Wiring from the main window's "&Setting" button:
//     OptionsDialog dlg(paths(), userListAdapter, folderChooser, this);
//     dlg.exec();
// where userListAdapter implements UserListControl over the UserHistoryCombo and the
// application profile, and folderChooser (may be empty: CFolderDialog is used) asks for a
// folder, e.g. through ModalQuestions::askFolder. The autostart entry is the platform's
// (ShellPlatform::makeAutostart), pointing at the running executable.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    enum Page { kSystem = 0, kWorkFolder = 1, kUserList = 2 };

    OptionsDialog(const AppPaths& paths, UserListControl& userList, FolderChooser chooseFolder = {},
                  QWidget* parent = nullptr,
                  std::filesystem::path executable = currentExecutablePath());

    int currentPage() const;
    void showPage(int index);
    void previousPage();
    void nextPage();

private:
    Settings settings_;
    std::unique_ptr<Autostart> autostart_;
    QTabWidget* tabs_;
};

} // namespace vrx::app
