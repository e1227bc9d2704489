/*
 * Holds the main window's core: construction, menus, tree mouse and keyboard routing, the item
 * panel's masking and the frameless window's dragging and painting. Every tree click goes through
 * eventFilter to treeClick, treeDoubleClick or treeRightClick, each of which selects the node
 * under the pointer first. A command then runs only when nodeAt reports the point inside
 * PasswordTree::hitRect. selectNode brackets the selections it makes with selectingByCode_, so
 * code-made changes can be told from the keyboard's.
 */
#include "gui/MainWindow.h"

#include "gui/PasswordTree.h"

#include "accounts/LoginBook.h"
#include "crypto/RecordCipher.h"
#include "crypto/RecordKeySetting.h"
#include "gui/Icons.h"
#include "store/PasswordFile.h"
#include "store/Workspace.h"

#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

namespace vrx::app {

namespace PasswordTree = gui::PasswordTree;

// Members initialise in header declaration order: settings_ reads paths_ (already moved in, not
// the moved-from parameter), and cipher_ derives its key from settings_. Moving either above its
// source would hand it an empty value.
MainWindow::MainWindow(AppPaths paths, ModalQuestions& questions, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint), paths_(std::move(paths)),
      questions_(questions), settings_(paths_.settingsFile()),
      cipher_(std::make_unique<crypto::RecordCipher>(crypto::recordKeyFromSettings(settings_))),
      book_(std::make_unique<accounts::LoginBook>(paths_.settingsFile())) {
    setObjectName("mainWindow");
    setWindowTitle(" Vaultrix");
    setWindowIcon(Icons::icon(Icons::Kind::App));
    buildControls();
    buildMenus();
    initComforts();
    // Runs last, so it centres whatever size the window has after its controls are built.
    placeOnScreen();
}

// Uses the screen under the cursor, then the primary one; with neither, the window stays where it
// is. Example: an 800x600 window on an available area of 1920x1040 at the origin has centre
// (959,519), so its top-left becomes (560,220).
void MainWindow::placeOnScreen() {
    // Placed by the program, not by the window manager: a frameless window that the window
    // manager moves into place after mapping it keeps a stale position in Qt, so menus,
    // dialogs centred on it and the first drag all landed off by the window's offset.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

MainWindow::~MainWindow() = default;

// Not auto-default, so Enter in a field never fires a strip button; an empty tooltip is simply not
// set.
QPushButton* MainWindow::makeButton(const char* objectName, const QString& text,
                                    const QString& tooltip) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    if (!tooltip.isEmpty())
        b->setToolTip(tooltip);
    return b;
}

// Searches children recursively by object name; an unknown name gives null.
QPushButton* MainWindow::button(const char* objectName) const {
    return findChild<QPushButton*>(objectName);
}

// The item menu serves both right clicks and the Menu key; the add menu repeats its two add
// commands, wired to the same slots.
void MainWindow::buildMenus() {
    using Icons::Kind;
    itemMenu_ = new QMenu(this);
    itemMenu_->setObjectName("itemMenu");
    itemMenu_->addAction(Icons::icon(Kind::Group), "Add New Group", this, &MainWindow::addGroup);
    itemMenu_->addAction(Icons::icon(Kind::Modify), "Rename Group", this, &MainWindow::renameGroup);
    itemMenu_->addSeparator();
    itemMenu_->addAction(Icons::icon(Kind::Item), "Add New Password Item", this,
                         &MainWindow::addItem);
    itemMenu_->addAction(Icons::icon(Kind::Modify), "Modify Password Item", this,
                         &MainWindow::modifyItem);
    itemMenu_->addSeparator();
    itemMenu_->addAction(Icons::icon(Kind::Delete), "Delete ", this, &MainWindow::deleteSelected);
    itemMenu_->addAction(Icons::icon(Kind::Delete), "Delete All ", this, &MainWindow::deleteAll);
    itemMenu_->addAction(Icons::icon(Kind::Backup), "Backup Password File", this,
                         &MainWindow::backupPasswordFile);
    itemMenu_->addAction("Import...", this, &MainWindow::importEntries);
    itemMenu_->addAction("Export...", this, &MainWindow::exportEntries);
    itemMenu_->addSeparator();
    itemMenu_->addAction(Icons::icon(Kind::Generate), "Password Generator", this,
                         &MainWindow::openGenerator);

    addMenu_ = new QMenu(this);
    addMenu_->setObjectName("addMenu");
    addMenu_->addAction(Icons::icon(Kind::Group), "Add New &Group", this, &MainWindow::addGroup);
    addMenu_->addAction(Icons::icon(Kind::Item), "Add New Password Item", this,
                        &MainWindow::addItem);

    helpMenu_ = new QMenu(this);
    helpMenu_->setObjectName("helpMenu");
    helpMenu_->addAction(Icons::icon(Kind::Help), "Contents", this,
                         [this] { ShowHelp("Contents"); });
    helpMenu_->addAction("Visit Our Website", this, &MainWindow::VisitWebsite);
    helpMenu_->addAction(Icons::icon(Kind::App), "About", this, &MainWindow::ShowAbout);
}

// exec blocks until the menu closes; the point is 1 pixel in from the button's left and 2 pixels
// below its bottom edge.
void MainWindow::popMenuBelow(QMenu* menu, QWidget* button) {
    menu->exec(button->mapToGlobal(QPoint(1, button->height() + 2)));
}

// ---- Tree ----

QTreeWidgetItem* MainWindow::root() const {
    // Null when the tree is empty, e.g. after clearViews.
    return tree_->topLevelItem(0);
}

// After clearSelection the current item can remain unselected, so it counts only when it is also
// selected.
QTreeWidgetItem* MainWindow::selectedNode() const {
    auto* cur = tree_->currentItem();
    return (cur != nullptr && cur->isSelected()) ? cur : nullptr;
}

// A null node clears both the selection and the current item, so selectedNode then returns null.
void MainWindow::selectNode(QTreeWidgetItem* node) {
    selectingByCode_ = true;
    if (node == nullptr) {
        tree_->clearSelection();
        tree_->setCurrentItem(nullptr);
    } else {
        tree_->setCurrentItem(node);
        node->setSelected(true);
    }
    selectingByCode_ = false;
}

std::filesystem::path MainWindow::nodePath(const QTreeWidgetItem* node) const {
    return PasswordTree::nodePath(state_.workspace, node);
}

// itemAt finds the row anywhere along its width; counted narrows that to the hit rectangle, so a
// click beside the text selects without acting.
QTreeWidgetItem* MainWindow::nodeAt(const QPoint& pos, bool* counted) const {
    auto* node = tree_->itemAt(pos);
    *counted = node != nullptr && PasswordTree::hitRect(tree_, node).contains(pos);
    return node;
}

// A click on empty space selects null and so clears the selection and leaves the panel alone.
void MainWindow::treeClick(const QPoint& pos) {
    bool counted = false;
    auto* node = nodeAt(pos, &counted);
    selectNode(node);
    if (node != nullptr && counted)
        showItem(node);
}

// An item opens the editor and a group the rename dialog; a double click on the root only selects
// it.
void MainWindow::treeDoubleClick(const QPoint& pos) {
    bool counted = false;
    auto* node = nodeAt(pos, &counted);
    selectNode(node);
    if (node == nullptr || !counted)
        return;
    if (PasswordTree::isItem(node))
        modifyItem();
    else if (node != root())
        renameGroup();
}

// popup returns at once, unlike exec in popMenuBelow.
void MainWindow::treeRightClick(const QPoint& pos) {
    bool counted = false;
    auto* node = nodeAt(pos, &counted);
    selectNode(node);
    if (node != nullptr && counted)
        itemMenu_->popup(tree_->viewport()->mapToGlobal(pos));
}

// The tooltip and icon always name the action the next press performs.
void MainWindow::toggleShowPassword() {
    if (itemPassword_->echoMode() == QLineEdit::Password) {
        itemPassword_->setEchoMode(QLineEdit::Normal);
        showPassword_->setToolTip("Hide Password");
        showPassword_->setIcon(Icons::icon(Icons::Kind::EyeOff));
    } else {
        itemPassword_->setEchoMode(QLineEdit::Password);
        showPassword_->setToolTip("Show Password");
        showPassword_->setIcon(Icons::icon(Icons::Kind::Eye));
    }
    itemPassword_->update();
}

void MainWindow::clearItemPanel() {
    for (auto* e : {itemUserName_, itemPassword_, itemSequence_, itemTime_})
        e->clear();
    itemComments_->clear();
    // A password revealed for one item must not show the next one unasked.
    if (itemPassword_->echoMode() != QLineEdit::Password)
        toggleShowPassword();
}

void MainWindow::clearViews() {
    searchEdit_->clear();
    clearItemPanel();
    tree_->clear();
}

// ---- Window behaviour ----

void MainWindow::reject() {
    // Exit actions run while the window still exists, before the base class hides it.
    runExitActions();
    QDialog::reject();
}

// Only presses that reach the dialog itself, on its background, start a system move;
// windowHandle() is null until a native window exists, and then the press goes to the base class.
void MainWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && windowHandle() != nullptr) {
        windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

// adjusted(0,0,-1,-1) keeps the 1-pixel frame inside the widget, whose right and bottom pixels lie
// at width-1 and height-1.
void MainWindow::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    const QPalette& pal = palette();
    p.setPen(pal.color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The product name runs up the right edge.
    p.save();
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(f);
    p.setPen(pal.color(QPalette::Highlight));
    // After rotating by -90 degrees, text drawn from (0,0) runs upward from 12 pixels above the
    // bottom, 6 pixels in from the right; save and restore keep this out of any later painting.
    p.translate(width() - 6, height() - 12);
    p.rotate(-90);
    p.drawText(QPoint(0, 0), "Vaultrix");
    p.restore();
}

// Consumed events return true and never reach the target widget; all others fall through to
// QDialog.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == searchEdit_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter searches; it must not reach the dialog's default button.
            findItem(searchEdit_->text().toStdString());
            return true;
        }
    }
    if (watched == tree_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Menu ||
            (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
            if (auto* node = selectedNode()) {
                const QRect r = tree_->visualItemRect(node);
                itemMenu_->popup(tree_->viewport()->mapToGlobal(r.center()));
            }
            // The key is swallowed even with nothing selected, so it never reaches the tree.
            return true;
        }
    }
    if (watched == tree_->viewport()) {
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick) {
            auto* me = static_cast<QMouseEvent*>(event);
            const QPoint pos = me->position().toPoint();
            auto* node = tree_->itemAt(pos);
            // The expand arrow left of a node keeps its usual behaviour.
            if (node != nullptr && pos.x() < tree_->visualItemRect(node).left())
                return false;
            tree_->setFocus(Qt::MouseFocusReason);
            if (event->type() == QEvent::MouseButtonDblClick && me->button() == Qt::LeftButton)
                treeDoubleClick(pos);
            else if (me->button() == Qt::LeftButton)
                treeClick(pos);
            else if (me->button() == Qt::RightButton)
                treeRightClick(pos);
            // Every viewport press or double click outside the indent is consumed, so
            // QTreeWidget's own selection handling never runs on them; a middle-button press is
            // swallowed and does nothing.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vrx::app
