// What a person using the program all day expects of the main window: copying the user name
// or the password of the selected item (cleared from the clipboard soon after), search as
// you type, locking by itself and forgetting what was shown at Lock.
#include "gui/AutoLock.h"
#include "gui/CRandomPasswordDlg.h"
#include "gui/ClipboardGuard.h"
#include "gui/ItemFilter.h"
#include "gui/MainWindow.h"
#include "gui/PasswordTree.h"
#include "gui/ScreenLockWatcher.h"
#include "session/Settings.h"
#include "store/ItemFile.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <chrono>

namespace vrx::app {

namespace PasswordTree = gui::PasswordTree;
namespace ItemFilter = gui::ItemFilter;

namespace {

// Records read per step of the search index built while idle.
constexpr int kIndexSlice = 200;

// Ctrl+B and Ctrl+C on the tree copy the selected item's user name and password, as in
// other password managers (the tree's own Ctrl+C would copy the node's title).
class TreeCopyKeys : public QObject {
public:
    explicit TreeCopyKeys(MainWindow& w) : QObject(&w), w_(w) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool copyPassword = key->matches(QKeySequence::Copy);
            const bool copyUser = key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_B);
            if (copyPassword || copyUser) {
                if (event->type() == QEvent::KeyPress) {
                    if (copyPassword)
                        w_.copyPassword();
                    else
                        w_.copyUserName();
                }
                event->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    MainWindow& w_;
};

} // namespace

void MainWindow::initComforts() {
    clipboard_ = new ClipboardGuard(this);

    // After the menu's own entries, which keep their places.
    itemMenu_->addSeparator();
    auto* copyUser =
        itemMenu_->addAction("Copy User Name\tCtrl+B", this, &MainWindow::copyUserName);
    copyUser->setObjectName("copyUserNameAction");
    auto* copyPass = itemMenu_->addAction("Copy Password\tCtrl+C", this, &MainWindow::copyPassword);
    copyPass->setObjectName("copyPasswordAction");
    connect(itemMenu_, &QMenu::aboutToShow, this, [this, copyUser, copyPass] {
        const bool item = PasswordTree::isItem(selectedNode());
        copyUser->setEnabled(item);
        copyPass->setEnabled(item);
    });
    tree_->installEventFilter(new TreeCopyKeys(*this));

    // Rows are all one line high: the view then lays out thousands of rows without asking
    // each one for its size, which keeps filling and filtering fast.
    tree_->setUniformRowHeights(true);
    searchEdit_->setPlaceholderText("Search");
    searchEdit_->setToolTip("Shows the items whose title, user name or comments hold the text; "
                            "Enter or Search finds the item with exactly this title");
    connect(searchEdit_, &QLineEdit::textChanged, this, &MainWindow::filterTree);

    autoLock_ = new AutoLock(this);
    qApp->installEventFilter(autoLock_);
    connect(autoLock_, &AutoLock::lockRequested, this, &MainWindow::autoLockNow);
    auto* screen = new ScreenLockWatcher(this);
    connect(screen, &ScreenLockWatcher::screenLocked, autoLock_,
            [this] { autoLock_->screenLockChanged(true); });
    applyTimeSettings();
}

void MainWindow::applyTimeSettings() {
    autoLock_->setIdleLimit(std::chrono::minutes(Settings(paths_).autoLockMinutes()));
}

// ---- Clipboard ----

namespace {

enum class Field { UserName, Password };

void copyField(MainWindow& w, Field field) {
    QTreeWidgetItem* node = w.selectedNode();
    if (!PasswordTree::isItem(node) || w.workspace() == nullptr)
        return;
    store::ItemFields f;
    try {
        f = store::ReadItem(w.cipher(), w.nodePath(node), store::ItemReadOptions::editor());
    } catch (const std::exception& e) {
        w.questions().tell(e.what(), MainWindow::kAppName, MessageIcon::Error);
        return;
    }
    const std::string& value = field == Field::UserName ? f.userName : f.password;
    if (value.empty())
        return; // nothing to copy; whatever the clipboard holds stays
    w.clipboardGuard().putSecret(QString::fromStdString(value),
                                 std::chrono::seconds(Settings(w.paths()).clipboardSeconds()));
}

} // namespace

void MainWindow::copyUserName() {
    copyField(*this, Field::UserName);
}

void MainWindow::copyPassword() {
    copyField(*this, Field::Password);
}

// ---- Search as you type ----

void MainWindow::indexTree() {
    ItemFilter::index(tree_, [this](const QTreeWidgetItem* node) {
        return store::ReadItem(*cipher_, nodePath(node), store::ItemReadOptions::editor());
    });
}

void MainWindow::indexTreeLater() {
    // Reading every record takes a while at thousands of items: a slice at a time, so the
    // window stays responsive and the first keystroke usually finds the index ready. A fill
    // or a Lock meanwhile gives new nodes or none; each slice looks at the tree as it is.
    QTimer::singleShot(0, this, [this] {
        const bool done = ItemFilter::index(
            tree_,
            [this](const QTreeWidgetItem* node) {
                return store::ReadItem(*cipher_, nodePath(node), store::ItemReadOptions::editor());
            },
            kIndexSlice);
        if (done)
            searchIndexed_ = root() != nullptr;
        else if (!state_.locked)
            indexTreeLater();
    });
}

void MainWindow::filterTree(const QString& typed) {
    if (root() == nullptr)
        return;
    if (!typed.isEmpty() && !searchIndexed_) {
        indexTree();
        searchIndexed_ = true;
    }
    ItemFilter::apply(tree_, typed);
    if (!typed.isEmpty() && !filtering_)
        ItemFilter::expandShownGroups(tree_);
    filtering_ = !typed.isEmpty();
}

// ---- Lock ----

void MainWindow::forgetSecrets() {
    clearViews();
    if (itemPassword_->echoMode() != QLineEdit::Password)
        toggleShowPassword();
    clipboard_->clearIfOurs();
}

void MainWindow::autoLockNow() {
    if (state_.locked || currentUser().empty())
        return;
    // A dialog may hold what the user typed; the lock is asked for again later.
    if (QApplication::activeModalWidget() != nullptr)
        return;
    LockQuietly();
}

} // namespace vrx::app
