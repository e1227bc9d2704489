#pragma once

#include "common/AppPaths.h"
#include "common/IniFile.h"
#include "gui/ResultCaptions.h"
#include "session/ModalQuestions.h"
#include "session/OpenFileState.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QLayout;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vrx::crypto {
class RecordCipher;
}
namespace vrx::store {
class Workspace;
class PasswordFile;
struct Result;
} // namespace vrx::store
namespace vrx::accounts {
class LoginBook;
}

namespace vrx::app {

class AutoLock;
class ClipboardGuard;
class UserHistoryCombo;

// The program's one top-level window: command buttons along the top, the signed-in account's
// log-in facts on the left, the tree of groups and items in the middle and the selected
// item's fields on the right. It owns the open-file state and routes every command to the
// code that carries it out. It has no title bar; a press on the background drags it.
//
// The file is split by concern; each part lives in its own file:
//   MainWindow.cpp          menus, tree clicks, item panel, search
//   MainWindowPanels.cpp    the controls: command strip, account, tree and item panels
//   MainWindowSession.cpp   start-up steps, open/create/log-in, user list, change password
//   MainWindowItems.cpp     item editor, group dialog, delete, delete all, find, backup
//   MainWindowShell.cpp     tray, hot keys, lock/hide/restore, help, about, exit actions
//                           (owned by the tray/shell work; see the "Shell" block below)
//   MainWindowComforts.cpp  copy to the clipboard, search as you type, auto-lock, what Lock
//                           forgets
class MainWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kAppName = gui::kProductCaption; // caption of its messages

    MainWindow(AppPaths paths, ModalQuestions& questions, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start-up steps run before the window is first shown: shell set-up (hot keys), the
    // Workspace, the user list, first-start settings, reopening the last file.
    void initialise();

    // ---- State shared with the other parts ----
    OpenFileState& state() { return state_; }
    // The open password file and its signed-in owner, as the file keeps them; empty when none.
    std::filesystem::path currentFile() const;
    std::string currentUser() const;
    const AppPaths& paths() const { return paths_; }
    IniFile& settings() { return settings_; }
    ModalQuestions& questions() { return questions_; }
    crypto::RecordCipher& cipher() { return *cipher_; }
    // The Workspace and the open file; null only when the Workspace could not be made.
    store::Workspace* workspace() { return workspace_.get(); }
    store::PasswordFile* passwordFile() { return file_.get(); }
    accounts::LoginBook& loginBook() { return *book_; }

    // ---- Commands (buttons, menu entries); public so that tests drive them directly ----
    void addUser();     // "Add &User"
    void openCommand(); // "&Open"
    bool openPasswordFile(const std::filesystem::path& path);
    void changePassword();                    // "&Change Password"
    bool reauthenticate();                    // log-in again in session mode (unlock)
    void chooseUser(const std::string& name); // user list selection confirmed
    void addGroup();                          // "Add New Group"
    void renameGroup();                       // "Rename Group"
    void addItem();                           // "Add New Password Item"
    void modifyItem();                        // "Modify Password Item"
    void modifyCommand();                     // "&Modify"
    void deleteSelected();                    // "&Delete" / "Delete "
    void deleteAll();                         // "Delete All "
    void backupPasswordFile();                // "Backup Password File"
    void importEntries();                     // "Import..."
    void exportEntries();                     // "Export..."
    void findItem(const std::string& title);  // "Search" / Enter in the search field
    void openGenerator();                     // "&Generator" / "Password Generator"
    void openOptions();                       // "&Setting"
    void toggleShowPassword();                // button beside the password field
    // The bar offering to encrypt a file in the older form (MainWindowSeal.cpp).
    void sealOpenFile();     // "Encrypt now": asks the access password, then encrypts
    void dismissSealOffer(); // "Not for this file": never offered again for this file

    // ---- Comforts (MainWindowComforts.cpp) ----
    void copyUserName(); // Ctrl+B in the tree, item menu: the selected item's user name
    void copyPassword(); // Ctrl+C in the tree, item menu: its password
    // Filters the tree as the search field's text changes.
    void filterTree(const QString& typed);
    // Empties the tree, the item panel and the search field, and clears a secret this
    // program put on the clipboard (every way of locking).
    void forgetSecrets();
    // The idle time ran out or the screen was locked: lock without asking anything. Waits
    // while a dialog is open, which would lose what was typed into it.
    void autoLockNow();
    ClipboardGuard& clipboardGuard() { return *clipboard_; }
    AutoLock& autoLock() { return *autoLock_; }

    // Tree mouse rules: position in the tree's viewport coordinates.
    void treeClick(const QPoint& pos);
    void treeDoubleClick(const QPoint& pos);
    void treeRightClick(const QPoint& pos);

    // ---- Widgets, for the other parts and for tests ----
    QTreeWidget* tree() const { return tree_; }
    QTreeWidgetItem* root() const;
    QTreeWidgetItem* selectedNode() const;
    void selectNode(QTreeWidgetItem* node);
    UserHistoryCombo* userList() const { return userList_; }
    QLineEdit* searchField() const { return searchEdit_; }
    QLineEdit* currentUserField() const { return currentUser_; }
    QLineEdit* lastLoginField() const { return lastLogin_; }
    QLineEdit* failedLoginField() const { return failedLogin_; }
    QLineEdit* itemUserNameField() const { return itemUserName_; }
    QLineEdit* itemPasswordField() const { return itemPassword_; }
    QLineEdit* itemSequenceField() const { return itemSequence_; }
    QLineEdit* itemTimeField() const { return itemTime_; }
    QPlainTextEdit* itemCommentsField() const { return itemComments_; }
    QToolButton* showPasswordButton() const { return showPassword_; }
    QMenu* itemMenu() const { return itemMenu_; }
    QMenu* addMenu() const { return addMenu_; }
    QMenu* helpMenu() const { return helpMenu_; }
    QPushButton* button(const char* objectName) const; // e.g. "openButton"
    QWidget* sealBar() const { return sealBar_; }

    // Empties the tree, the item panel and the search field (exit, closing a file).
    void clearViews();
    // Empties the item panel and masks its password again.
    void clearItemPanel();
    // Rebuilds the tree from the Workspace (after every successful log-in).
    void fillTree();
    // The Workspace path of a node ("" for none): the root is the Workspace itself.
    std::filesystem::path nodePath(const QTreeWidgetItem* node) const;

    // ---- Shell: implemented in MainWindowShell.cpp by the tray/shell work ----
    // How RestoreFromTray was started: a double click on the tray icon or its "Open" entry.
    enum class RestoreVia { DoubleClick, OpenMenu };
    void LockToTray();                    // "&Lock"; hint, tray icon, hide, locked
    void LockQuietly();                   // the same without the hint (locking by itself)
    void HideToTray();                    // minimise button; hint, tray icon, hide
    void RestoreFromTray(RestoreVia via); // back from the tray, log-in when locked
    void OnHotKey(int id);                // ids 100 (Super+A) and 101 (Alt+A): auto-fill
    // Topics: "Contents", "How to use\AutoComplete.htm", "How to use\AutoComSequence.htm".
    void ShowHelp(const std::string& topic);
    void ShowAbout();      // help menu "About", tray "About"
    void VisitWebsite();   // help menu "Visit Our Website", tray "WebSite"
    void initShell();      // start-up: register the hot keys (before the Workspace)
    void runExitActions(); // exit actions, once, while the window closes
    // Private data of the shell part (tray icon, hot-key listener...), defined in
    // MainWindowShell.cpp; created by initShell().
    struct ShellParts;
    struct ShellPartsDeleter {
        void operator()(ShellParts* p) const;
    };

public slots:
    void reject() override; // close button, Escape, tray "Exit": ends the program

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls, panel by panel (MainWindowPanels.cpp).
    void buildControls();
    QLayout* buildCommandStrip();
    QWidget* buildAccountPanel();
    QWidget* buildTreePanel();
    QWidget* buildItemPanel();
    void buildMenus();
    void placeOnScreen();
    void initComforts();
    void applyTimeSettings(); // clipboard time and idle lock from the options
    void indexTree();         // the search-as-you-type index of the items in the tree
    void indexTreeLater();    // the same in small steps while the program is idle
    QPushButton* makeButton(const char* objectName, const QString& text,
                            const QString& tooltip = {});
    void popMenuBelow(QMenu* menu, QWidget* button);
    void showItem(QTreeWidgetItem* node);
    QTreeWidgetItem* nodeAt(const QPoint& pos, bool* counted) const;

    // Session helpers (MainWindowSession.cpp).
    void reopenLastFile();
    void recordLogin();
    void syncState();
    QWidget* buildSealBar();
    void updateSealOffer(); // shows the bar when the open file is offered encryption
    bool runLogin(const std::string& userName, const std::function<bool(const std::string&)>& check,
                  const std::function<std::string()>& hint,
                  std::string_view wrongMessage = {}); // default: the legacy text
    // Other writers of the file (MainWindowSync.cpp).
    void watchFileOnDisk();
    void refreshIfChangedOnDisk();
    void showSaveNotice(const store::Result& result);
    void refillTreeKeepingSelection();
    // Item helpers (MainWindowItems.cpp).
    void saveFile();
    QTreeWidgetItem* groupForNew() const; // where a new group or item goes
    void showFields(const std::string& user, const std::string& password,
                    const std::string& sequence, const std::string& time,
                    const std::string& comments);
    ItemRequest itemRequest(bool modify);
    // The item editor's OK: runs `command`; when done puts the item's node under `group` in
    // place of `replaced` (if any), shows it and saves. False keeps the editor open.
    bool commitItem(const ItemFields& f, QTreeWidgetItem* group, QTreeWidgetItem* replaced,
                    const std::function<store::Result()>& command);
    // The group name dialog's OK: runs `command`; when it was not done, tells why and gives
    // the dialog's answer (a refusal keeps it open for another name, a failure closes it).
    std::optional<bool> groupCommandFailed(gui::Answering command,
                                           const std::function<store::Result()>& run);
    // Runs a flow step, showing an unexpected failure (a damaged record, a full disk) as a
    // message instead of letting it end the program.
    bool guarded(const std::function<void()>& step);

    AppPaths paths_;
    ModalQuestions& questions_;
    IniFile settings_;
    OpenFileState state_;
    bool exitActionsDone_ = false;
    ClipboardGuard* clipboard_ = nullptr;
    AutoLock* autoLock_ = nullptr;
    bool searchIndexed_ = false;   // every item in the tree can be found by its fields
    bool filtering_ = false;       // the tree shows only what the search field holds
    bool selectingByCode_ = false; // selection changes made by code, not by the keyboard
    std::unique_ptr<ShellParts, ShellPartsDeleter> shell_;
    std::unique_ptr<crypto::RecordCipher> cipher_;
    std::unique_ptr<store::Workspace> workspace_;
    std::unique_ptr<store::PasswordFile> file_;
    std::unique_ptr<accounts::LoginBook> book_;

    QTreeWidget* tree_ = nullptr;
    UserHistoryCombo* userList_ = nullptr;
    QLineEdit* searchEdit_ = nullptr;
    QLineEdit* currentUser_ = nullptr;
    QLineEdit* lastLogin_ = nullptr;
    QLineEdit* failedLogin_ = nullptr;
    QWidget* sealBar_ = nullptr;
    QLineEdit* itemUserName_ = nullptr;
    QLineEdit* itemPassword_ = nullptr;
    QLineEdit* itemSequence_ = nullptr;
    QLineEdit* itemTime_ = nullptr;
    QPlainTextEdit* itemComments_ = nullptr;
    QToolButton* showPassword_ = nullptr;
    QMenu* itemMenu_ = nullptr;
    QMenu* addMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
};

} // namespace vrx::app
