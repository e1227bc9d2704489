// The item and group commands of the main window: item editor, group dialog, delete,
// delete all, find, backup, generator and options; and the tree filling and item panel they
// keep in step with the Workspace. The rules themselves live in the store's commands.
#include "gui/MainWindow.h"

#include "gui/PasswordTree.h"

#include "autocomplete/AutoCompleteSequence.h"
#include "crypto/RecordCipher.h"
#include "gui/CAutoCompleteSequenceDlg.h"
#include "gui/CRandomPasswordDlg.h"
#include "gui/ClipboardGuard.h"
#include "gui/Icons.h"
#include "gui/ItemFilter.h"
#include "gui/OptionsDialog.h"
#include "gui/UserHistoryCombo.h"
#include "session/Settings.h"
#include "store/Backup.h"
#include "store/DeleteCommands.h"
#include "store/FindItem.h"
#include "store/GroupCommands.h"
#include "store/ItemCommands.h"
#include "store/ItemFile.h"
#include "store/NameRules.h"
#include "store/PasswordFile.h"
#include "store/TreeScan.h"
#include "store/Workspace.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace vrx::app {

namespace PasswordTree = gui::PasswordTree;

namespace fs = std::filesystem;

namespace {

// Converts with QString::fromStdString, which reads the bytes as UTF-8; the item panel and group
// names go through it.
QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// Parent of dialogs opened from inside another dialog (the item editor's own buttons).
QWidget* modalParent(QWidget* fallback) {
    // While the item editor is open it is the active modal widget, so the generator and sequence
    // dialogs opened from its buttons stack above it; with no modal dialog open, they fall back to
    // the main window.
    QWidget* w = QApplication::activeModalWidget();
    return w != nullptr ? w : fallback;
}

} // namespace

// ---- Tree and item panel ----

void MainWindow::fillTree() {
    // Another file or account: nothing of the item shown before may stay in sight.
    clearItemPanel();
    // With no workspace the tree is emptied and left there: no selection, filter or index work
    // follows. The item panel was already cleared above.
    if (workspace_ == nullptr) {
        tree_->clear();
        return;
    }
    QTreeWidgetItem* rootNode = PasswordTree::fill(tree_, workspace_->root());
    // Both flags are reset before filterTree runs. The new nodes carry no search index yet, and
    // with filtering_ false a search text still in the field expands the groups it shows.
    searchIndexed_ = false;
    filtering_ = false;
    tree_->setFocus();
    selectNode(rootNode);
    // A search text left in the field is applied to the new tree at once. If it is non-empty,
    // filterTree builds the whole index on the spot; otherwise indexTreeLater builds it in slices.
    filterTree(searchEdit_->text());
    indexTreeLater();
}

// Fills the read-only item panel. Both showItem and commitItem use it, the latter straight from
// the editor's fields without reading the file again.
void MainWindow::showFields(const std::string& user, const std::string& password,
                            const std::string& sequence, const std::string& time,
                            const std::string& comments) {
    itemUserName_->setText(qs(user));
    itemPassword_->setText(qs(password));
    itemSequence_->setText(qs(sequence));
    itemSequence_->setCursorPosition(0); // a long sequence shows its start
    itemTime_->setText(qs(time));
    itemComments_->setPlainText(qs(comments));
}

void MainWindow::showItem(QTreeWidgetItem* node) {
    if (node == nullptr || !PasswordTree::isItem(node))
        return;
    store::ItemFields f;
    try {
        // The viewer options are used here, while the editor and the copy commands read with the
        // editor options.
        f = store::ReadItem(*cipher_, nodePath(node), store::ItemReadOptions::viewer());
    } catch (const std::exception&) {
        // An unreadable item shows the readers' defaults, as a missing key does.
        const std::string na = store::ItemReadOptions::viewer().missing;
        // All six fields get the viewer's missing text, so a record that fails to decrypt or parse
        // looks like one whose keys are all absent.
        f = {na, na, na, na, na, na};
    }
    showFields(f.userName, f.password, f.autoFill, f.time, f.comments);
}

// Chooses where Add puts a new node. With nothing selected it is the root; with an item selected
// it is the item's group; with a group selected it is that group.
QTreeWidgetItem* MainWindow::groupForNew() const {
    auto* node = selectedNode();
    if (node == nullptr)
        return root();
    return PasswordTree::isItem(node) ? node->parent() : node;
}

void MainWindow::saveFile() {
    // With no file open the command does nothing and shows no message.
    if (file_ == nullptr || !file_->isOpen())
        return;
    store::Result r;
    if (!guarded([&] { r = file_->SavePasswordFile(); }))
        return;
    // An error without a message of its own gets a fixed text, so a failed save is never silent.
    if (!r.ok())
        questions_.tell(r.message.empty() ? "The password file could not be saved." : r.message,
                        kAppName, MessageIcon::Error);
    else
        showSaveNotice(r);
}

// ---- Items ----

ItemRequest MainWindow::itemRequest(bool modify) {
    // Builds the callbacks the item editor calls. Each one returns nullopt when its dialog is
    // cancelled, so the editor keeps its field as it was.
    ItemRequest request;
    request.modify = modify;
    request.generatePassword = [this]() -> std::optional<std::string> {
        CRandomPasswordDlg dlg(CRandomPasswordDlg::Mode::Paste, modalParent(this));
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return dlg.password().toStdString();
    };
    // The current sequence passed in is not used; the dialog always opens fresh.
    request.editSequence = [this](const std::string&) -> std::optional<std::string> {
        CAutoCompleteSequenceDlg dlg([this] { ShowHelp("How to use\\AutoComSequence.htm"); },
                                     modalParent(this));
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return dlg.sequence().toStdString();
    };
    request.help = [this] { ShowHelp("How to use\\AutoComplete.htm"); };
    return request;
}

void MainWindow::addItem() {
    if (root() == nullptr || workspace_ == nullptr)
        return;
    // Target and groupDir are taken before the editor opens. accept captures them and request by
    // reference, so it may only be called while askItem runs.
    QTreeWidgetItem* target = groupForNew();
    const fs::path groupDir = nodePath(target);
    ItemRequest request = itemRequest(false);
    // A new item can be auto-filled at once; the editor still changes it.
    request.initial.autoFill = autocomplete::kDefaultAutoCompleteSequence;
    request.accept = [&](const ItemFields& f) {
        return commitItem(f, target, nullptr,
                          [&] { return store::AddItem(*cipher_, groupDir, f); });
    };
    questions_.askItem(request);
}

void MainWindow::modifyItem() {
    QTreeWidgetItem* node = selectedNode();
    if (node == nullptr || !PasswordTree::isItem(node) || workspace_ == nullptr)
        return;
    const fs::path itemFile = nodePath(node);
    store::ItemFields stored;
    if (!guarded([&] {
            stored = store::ReadItem(*cipher_, itemFile, store::ItemReadOptions::editor());
        }))
        return;
    // The retyped password starts equal to the stored one, so an edit that leaves the password
    // alone passes the editor's match check.
    ItemRequest request = itemRequest(true);
    // A record without a stored title takes the tree node's text.
    request.initial.title = stored.title.empty() ? node->text(0).toStdString() : stored.title;
    request.initial.userName = stored.userName;
    request.initial.password = stored.password;
    request.initial.retypedPassword = stored.password;
    request.initial.comments = stored.comments;
    request.initial.autoFill = stored.autoFill;
    request.accept = [&](const ItemFields& f) {
        // node->parent() is evaluated before commitItem deletes node, so the replacement lands in
        // the same group.
        return commitItem(f, node->parent(), node,
                          [&] { return store::ModifyItem(*cipher_, itemFile, f); });
    };
    questions_.askItem(request);
}

// Runs the store command first and touches the tree only on success. It returns false to keep the
// editor open with what was typed, and true once the node has been replaced, shown and the file
// saved.
bool MainWindow::commitItem(const ItemFields& f, QTreeWidgetItem* group, QTreeWidgetItem* replaced,
                            const std::function<store::Result()>& command) {
    store::Result outcome;
    if (!guarded([&] { outcome = command(); }))
        return false;
    if (!outcome.ok()) {
        questions_.tell(outcome.message, gui::resultCaption(gui::Answering::Item, outcome));
        return false; // keep what was typed
    }
    // For a new item replaced is nullptr, and the delete does nothing. For a modify, the old node
    // goes and a fresh one is inserted under the possibly changed title.
    delete replaced;
    auto* node = PasswordTree::insert(group, f.title, store::NodeKind::Item);
    // The new node's search text is stored directly, so search as you type finds it without
    // indexing the tree again.
    gui::ItemFilter::remember(node, f.userName, f.comments);
    group->setExpanded(true);
    selectNode(node);
    // The time comes from the command's result, since the fields typed in the editor carry none.
    showFields(f.userName, f.password, f.autoFill, outcome.time, f.comments);
    saveFile();
    return true;
}

void MainWindow::modifyCommand() {
    QTreeWidgetItem* node = selectedNode();
    if (node == nullptr)
        return;
    // The root stands for the whole file and can be neither renamed nor edited as an item.
    if (node == root()) {
        questions_.tell("Please select a group or an item.", kAppName);
        return;
    }
    if (PasswordTree::isItem(node))
        modifyItem();
    else
        renameGroup();
}

// ---- Groups ----

void MainWindow::addGroup() {
    if (root() == nullptr || workspace_ == nullptr)
        return;
    QTreeWidgetItem* parent = groupForNew();
    const fs::path parentDir = nodePath(parent);
    GroupRequest request;
    request.rename = false;
    // Once groupCommandFailed has an answer, that answer is what accept returns. nullopt means the
    // group was created and the tree is updated.
    request.accept = [&](const std::string& name) {
        if (const auto answer = groupCommandFailed(
                gui::Answering::CreateGroup, [&] { return store::CreateGroup(parentDir, name); }))
            return *answer;
        auto* node = PasswordTree::insert(parent, name, store::NodeKind::Group);
        parent->setExpanded(true);
        selectNode(node);
        saveFile();
        return true;
    };
    questions_.askGroupName(request);
}

void MainWindow::renameGroup() {
    QTreeWidgetItem* node = selectedNode();
    if (node == nullptr || node == root() || PasswordTree::isItem(node) || workspace_ == nullptr)
        return;
    const fs::path groupDir = nodePath(node);
    GroupRequest request;
    request.rename = true;
    request.name = node->text(0).toStdString();
    request.accept = [&](const std::string& name) {
        if (const auto answer = groupCommandFailed(
                gui::Answering::RenameGroup, [&] { return store::RenameGroup(groupDir, name); }))
            return *answer;
        // Re-insert under the new name so that the siblings stay in order.
        QTreeWidgetItem* parent = node->parent();
        // The node is detached before position() runs, so it is not counted among its own siblings
        // when the slot for the new name is found.
        parent->removeChild(node);
        node->setText(0, qs(name));
        parent->insertChild(PasswordTree::position(parent, name, store::NodeKind::Group), node);
        node->setExpanded(true);
        selectNode(node);
        saveFile();
        return true;
    };
    questions_.askGroupName(request);
}

// Has three outcomes. nullopt means success. false means a refusal or a guarded failure, and the
// name dialog stays open. true means an error was reported and the dialog closes with nothing
// changed.
std::optional<bool> MainWindow::groupCommandFailed(gui::Answering command,
                                                   const std::function<store::Result()>& run) {
    store::Result outcome;
    if (!guarded([&] { outcome = run(); }))
        return false;
    const auto caption = gui::resultCaption(command, outcome);
    if (outcome.status == store::Result::Status::Refused) {
        questions_.tell(outcome.message, caption);
        return false;
    }
    if (!outcome.ok()) {
        questions_.tell(outcome.message, caption, MessageIcon::Error);
        return true; // the dialog closes; nothing changed
    }
    return std::nullopt;
}

// ---- Delete ----

void MainWindow::deleteSelected() {
    QTreeWidgetItem* node = selectedNode();
    if (node == nullptr || node == root() || workspace_ == nullptr)
        return;
    // The kind only picks the wording of the confirmation question.
    const auto kind = PasswordTree::isItem(node) ? store::NodeKind::Item : store::NodeKind::Group;
    if (!questions_.confirm(store::DeleteQuestion(node->text(0).toStdString(), kind), kAppName))
        return;
    store::Result outcome;
    if (!guarded([&] { outcome = store::DeleteNode(workspace_->root(), nodePath(node)); }))
        return;
    if (!outcome.ok()) {
        if (!outcome.message.empty())
            questions_.tell(outcome.message, kAppName, MessageIcon::Error);
        return;
    }
    // Deleting the node takes its children off the tree with it.
    delete node;
    clearItemPanel(); // it may have shown what was just deleted
    saveFile();
}

void MainWindow::deleteAll() {
    if (root() == nullptr || workspace_ == nullptr)
        return;
    if (!questions_.confirm(store::kDeleteAllQuestion, gui::kDeleteAllCaption))
        return;
    store::Result outcome;
    if (!guarded([&] { outcome = store::DeleteAll(workspace_->root()); }))
        return;
    if (!outcome.ok()) {
        if (!outcome.message.empty())
            questions_.tell(outcome.message, kAppName, MessageIcon::Error);
        // Part of the tree may already be gone from disk, so it is rebuilt from the workspace.
        fillTree(); // show what is left
        return;
    }
    clearItemPanel();
    // The tree is refilled with an empty root, then nothing is left selected. The Add button opens
    // its menu only when the current node is selected, so Add waits until the root is clicked.
    QTreeWidgetItem* rootNode = PasswordTree::fill(tree_, {});
    rootNode->setSelected(false);
    selectNode(nullptr);
    saveFile();
}

// ---- Find ----

void MainWindow::findItem(const std::string& title) {
    // With no file open, the message still depends on whether a title was typed.
    if (workspace_ == nullptr || root() == nullptr) {
        questions_.tell(title.empty() ? store::kFindEmptyMessage : store::kFindNotFoundMessage,
                        kAppName);
        return;
    }
    store::FindResult r;
    if (!guarded([&] { r = store::FindItem(workspace_->root(), title); }))
        return;
    // r.node holds the titles from the root down. Each one is matched against the children's texts
    // in turn; on the first miss the walk stops at the deepest match. For example, with
    // {"Mail","Work"} the walk goes root → Mail → Work, and if Work is missing it stays on Mail.
    if (r.node) {
        QTreeWidgetItem* node = root();
        for (const auto& part : *r.node) {
            QTreeWidgetItem* next = nullptr;
            for (int i = 0; i < node->childCount() && next == nullptr; ++i)
                if (node->child(i)->text(0).toStdString() == part)
                    next = node->child(i);
            if (next == nullptr)
                break;
            node = next;
        }
        selectNode(node);
        node->setExpanded(true);
        tree_->scrollToItem(node);
        if (PasswordTree::isItem(node))
            showItem(node);
    }
    // A message can come with a found node as well as without one.
    if (!r.message.empty())
        questions_.tell(r.message, kAppName);
}

// ---- Backup, generator, options ----

void MainWindow::backupPasswordFile() {
    store::Result r;
    if (!guarded([&] {
            r = store::BackupPasswordFile(currentFile(), currentUser(), settings_,
                                          paths_.defaultBackupDir());
        }))
        return;
    // A backup with no message shows nothing.
    if (!r.message.empty())
        questions_.tell(r.message, gui::resultCaption(gui::Answering::Backup, r));
}

void MainWindow::openGenerator() {
    CRandomPasswordDlg dlg(CRandomPasswordDlg::Mode::Standalone, this);
    // Copies from the generator go through the same guard and the same configured seconds as the
    // copy commands, so they too leave the clipboard later.
    dlg.setCopyToClipboard([this](const QString& text) {
        clipboard_->putSecret(text, std::chrono::seconds(Settings(paths_).clipboardSeconds()));
    });
    dlg.exec();
}

namespace {

// The options' "User List" page acts on the window's user list and the profile.
class UserListAdapter : public UserListControl {
public:
    // Keeps a reference to the combo, so it must not outlive it. In openOptions it lives on the
    // stack for the length of the dialog.
    UserListAdapter(UserHistoryCombo& combo, fs::path profile)
        : combo_(combo), profile_(std::move(profile)) {}
    void SetMaxHistoryItems(int n) override { combo_.SetMaxHistoryItems(n); }
    void ClearHistory() override {
        // The profile file is opened on each clear and passed to the combo, which clears the saved
        // history along with the list.
        IniFile profile(profile_);
        combo_.ClearHistory(&profile);
    }

private:
    UserHistoryCombo& combo_;
    fs::path profile_;
};

} // namespace

void MainWindow::openOptions() {
    UserListAdapter adapter(*userList_, paths_.profileFile());
    OptionsDialog dlg(
        paths_, adapter,
        [this](const std::string& title) {
            return questions_.askFolder({title, {}});
        },
        this);
    dlg.exec();
    // Settings are read again after the dialog closes, so a changed auto-lock limit takes effect
    // without a restart.
    applyTimeSettings();
}

} // namespace vrx::app
