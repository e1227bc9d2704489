#include "gui/MainWindow.h"

#include "gui/PasswordTree.h"

#include "accounts/LoginBook.h"
#include "crypto/RecordCipher.h"
#include "crypto/RecordKeySetting.h"
#include "gui/EmptyTreeHint.h"
#include "gui/Icons.h"
#include "gui/UserHistoryCombo.h"
#include "store/PasswordFile.h"
#include "store/Workspace.h"

#include <QApplication>
#include <QCursor>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace vrx::app {

namespace PasswordTree = gui::PasswordTree;

namespace {

// Width of the strip on the right that carries the product name written vertically.
constexpr int kNameStripWidth = 26;

QFrame* makePanel(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Sunken);
    f->setAutoFillBackground(true);
    return f;
}

QLineEdit* makeReadOnly(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}

} // namespace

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
    placeOnScreen();
}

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

QPushButton* MainWindow::makeButton(const char* objectName, const QString& text,
                                    const QString& tooltip) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    if (!tooltip.isEmpty())
        b->setToolTip(tooltip);
    return b;
}

QPushButton* MainWindow::button(const char* objectName) const {
    return findChild<QPushButton*>(objectName);
}

void MainWindow::buildControls() {
    using Icons::Kind;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 6, 8 + kNameStripWidth, 8);
    outer->setSpacing(6);
    outer->setSizeConstraint(QLayout::SetMinimumSize);

    // Command strip along the top, minimise and close at its right end.
    auto* strip = new QHBoxLayout;
    strip->setSpacing(4);
    auto* addUser = makeButton("addUserButton", "Add &User");
    addUser->setIcon(Icons::icon(Kind::AddUser));
    auto* open = makeButton("openButton", "&Open", "Open a password file");
    open->setIcon(Icons::icon(Kind::Open));
    open->setDefault(true);
    auto* add = makeButton("addButton", "&Add");
    add->setIcon(Icons::icon(Kind::Add));
    auto* del = makeButton("deleteButton", "&Delete");
    del->setIcon(Icons::icon(Kind::Delete));
    auto* modify = makeButton("modifyButton", "&Modify");
    modify->setIcon(Icons::icon(Kind::Modify));
    auto* generator = makeButton("generatorButton", "&Generator");
    generator->setIcon(Icons::icon(Kind::Generate));
    auto* setting = makeButton("settingButton", "&Setting", "setting options");
    setting->setIcon(Icons::icon(Kind::Setting));
    auto* help = makeButton("helpButton", "&Help");
    help->setIcon(Icons::icon(Kind::Help));
    auto* lock = makeButton("lockButton", "&Lock", "Lock application and Minimize the window");
    lock->setIcon(Icons::icon(Kind::Lock));
    for (auto* b : {addUser, open, add, del, modify, generator, setting, help, lock})
        strip->addWidget(b);
    strip->addStretch(1);
    auto* minimize = new QToolButton(this);
    minimize->setObjectName("minimizeButton");
    minimize->setIcon(Icons::icon(Kind::Minimize));
    minimize->setToolTip("Minimize the window");
    minimize->setAutoRaise(true);
    auto* close = new QToolButton(this);
    close->setObjectName("closeButton");
    close->setIcon(Icons::icon(Kind::Close));
    close->setToolTip("Exit Vaultrix");
    close->setAutoRaise(true);
    strip->addWidget(minimize);
    strip->addWidget(close);
    outer->addLayout(strip);
    outer->addWidget(buildSealBar());

    auto* panels = new QHBoxLayout;
    panels->setSpacing(6);
    outer->addLayout(panels, 1);

    // Left: the signed-in account's log-in facts and the user list.
    auto* left = makePanel(this, "accountPanel");
    auto* leftLayout = new QVBoxLayout(left);
    currentUser_ = makeReadOnly(left, "currentUserField");
    lastLogin_ = makeReadOnly(left, "lastLoginField");
    failedLogin_ = makeReadOnly(left, "failedLoginField");
    userList_ = new UserHistoryCombo(left);
    auto addLabelled = [&](const QString& text, QWidget* w) {
        auto* l = new QLabel(text, left);
        l->setBuddy(w);
        leftLayout->addWidget(l);
        leftLayout->addWidget(w);
    };
    addLabelled("Current User", currentUser_);
    addLabelled("Last Login Time", lastLogin_);
    addLabelled("Failed login", failedLogin_);
    addLabelled("User list:", userList_);
    leftLayout->addSpacing(8);
    auto* changePassword = new QPushButton("&Change Password", left);
    changePassword->setObjectName("changePasswordButton");
    changePassword->setAutoDefault(false);
    changePassword->setToolTip("Change User Password");
    leftLayout->addWidget(changePassword);
    leftLayout->addStretch(1);
    left->setFixedWidth(180);
    panels->addWidget(left);

    // Middle: search and the tree.
    auto* middle = makePanel(this, "treePanel");
    auto* midLayout = new QVBoxLayout(middle);
    auto* searchRow = new QHBoxLayout;
    searchEdit_ = new QLineEdit(middle);
    searchEdit_->setObjectName("searchField");
    searchEdit_->setPlaceholderText("Item title");
    searchEdit_->setClearButtonEnabled(true);
    auto* search = new QPushButton("Search", middle);
    search->setObjectName("searchButton");
    search->setAutoDefault(false);
    search->setIcon(Icons::icon(Kind::Search));
    searchRow->addWidget(searchEdit_, 1);
    searchRow->addWidget(search);
    midLayout->addLayout(searchRow);
    tree_ = new QTreeWidget(middle);
    tree_->setObjectName("MainTree");
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setExpandsOnDoubleClick(false);
    tree_->setContextMenuPolicy(Qt::NoContextMenu);
    tree_->setIconSize(QSize(16, 16));
    new EmptyTreeHint(tree_, "No password file is open.\n\nAdd User creates your own password "
                             "file; Open opens one you have.");
    midLayout->addWidget(tree_, 1);
    panels->addWidget(middle, 1);

    // Right: the selected item's fields.
    auto* right = makePanel(this, "itemPanel");
    auto* grid = new QGridLayout(right);
    itemUserName_ = makeReadOnly(right, "itemUserNameField");
    itemPassword_ = makeReadOnly(right, "itemPasswordField");
    itemPassword_->setEchoMode(QLineEdit::Password);
    itemPassword_->setStyleSheet("lineedit-password-character: 42;");
    itemSequence_ = makeReadOnly(right, "itemSequenceField");
    itemTime_ = makeReadOnly(right, "itemTimeField");
    itemComments_ = new QPlainTextEdit(right);
    itemComments_->setObjectName("itemCommentsField");
    itemComments_->setReadOnly(true);
    itemComments_->setTabChangesFocus(true);
    showPassword_ = new QToolButton(right);
    showPassword_->setObjectName("showPasswordButton");
    showPassword_->setIcon(Icons::icon(Kind::Eye));
    showPassword_->setToolTip("Show Password");
    showPassword_->setAutoRaise(true);
    int row = 0;
    auto addRow = [&](const QString& text, QWidget* w, QWidget* beside = nullptr) {
        auto* l = new QLabel(text, right);
        l->setBuddy(w);
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
        grid->addWidget(l, row++, 0, 1, 2);
        if (beside != nullptr) {
            grid->addWidget(beside, row, 0);
            grid->addWidget(w, row++, 1);
        } else {
            grid->addWidget(w, row++, 0, 1, 2);
        }
    };
    addRow("User Name", itemUserName_);
    addRow("Password", itemPassword_, showPassword_);
    addRow("AutoFill", itemSequence_);
    addRow("Last Modified Time", itemTime_);
    addRow("Comments", itemComments_);
    grid->setRowStretch(row - 1, 1);
    right->setFixedWidth(230);
    panels->addWidget(right);

    // Keyboard order follows the screen: strip, account panel, search, tree, item panel.
    QWidget* order[] = {addUser,        open,          add,           del,          modify,
                        generator,      setting,       help,          lock,         minimize,
                        close,          currentUser_,  lastLogin_,    failedLogin_, userList_,
                        changePassword, searchEdit_,   search,        tree_,        itemUserName_,
                        showPassword_,  itemPassword_, itemSequence_, itemTime_,    itemComments_};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(addUser, &QPushButton::clicked, this, &MainWindow::addUser);
    connect(open, &QPushButton::clicked, this, &MainWindow::openCommand);
    connect(add, &QPushButton::clicked, this, [this, add] {
        if (root() != nullptr && tree_->currentItem() != nullptr &&
            tree_->currentItem()->isSelected())
            popMenuBelow(addMenu_, add);
    });
    connect(del, &QPushButton::clicked, this, &MainWindow::deleteSelected);
    connect(modify, &QPushButton::clicked, this, &MainWindow::modifyCommand);
    connect(generator, &QPushButton::clicked, this, &MainWindow::openGenerator);
    connect(setting, &QPushButton::clicked, this, &MainWindow::openOptions);
    connect(help, &QPushButton::clicked, this, [this, help] { popMenuBelow(helpMenu_, help); });
    connect(lock, &QPushButton::clicked, this, &MainWindow::LockToTray);
    connect(minimize, &QToolButton::clicked, this, &MainWindow::HideToTray);
    connect(close, &QToolButton::clicked, this, &MainWindow::reject);
    connect(changePassword, &QPushButton::clicked, this, &MainWindow::changePassword);
    connect(search, &QPushButton::clicked, this,
            [this] { findItem(searchEdit_->text().toStdString()); });
    connect(showPassword_, &QToolButton::clicked, this, &MainWindow::toggleShowPassword);
    connect(userList_, &UserHistoryCombo::userChosen, this,
            [this](const QString& name) { chooseUser(name.toStdString()); });
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now) {
        // Moving with the keyboard shows the item just as a click does.
        if (!selectingByCode_ && now != nullptr && tree_->hasFocus())
            showItem(now);
    });

    // Ctrl+F goes to the search field, as in other desktop programs.
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        searchEdit_->setFocus(Qt::ShortcutFocusReason);
        searchEdit_->selectAll();
    });

    searchEdit_->installEventFilter(this);
    tree_->installEventFilter(this);
    tree_->viewport()->installEventFilter(this);

    resize(940, 540);
}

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

void MainWindow::popMenuBelow(QMenu* menu, QWidget* button) {
    menu->exec(button->mapToGlobal(QPoint(1, button->height() + 2)));
}

// ---- Tree ----

QTreeWidgetItem* MainWindow::root() const {
    return tree_->topLevelItem(0);
}

QTreeWidgetItem* MainWindow::selectedNode() const {
    auto* cur = tree_->currentItem();
    return (cur != nullptr && cur->isSelected()) ? cur : nullptr;
}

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

QTreeWidgetItem* MainWindow::nodeAt(const QPoint& pos, bool* counted) const {
    auto* node = tree_->itemAt(pos);
    *counted = node != nullptr && PasswordTree::hitRect(tree_, node).contains(pos);
    return node;
}

void MainWindow::treeClick(const QPoint& pos) {
    bool counted = false;
    auto* node = nodeAt(pos, &counted);
    selectNode(node);
    if (node != nullptr && counted)
        showItem(node);
}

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

void MainWindow::treeRightClick(const QPoint& pos) {
    bool counted = false;
    auto* node = nodeAt(pos, &counted);
    selectNode(node);
    if (node != nullptr && counted)
        itemMenu_->popup(tree_->viewport()->mapToGlobal(pos));
}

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
    runExitActions();
    QDialog::reject();
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && windowHandle() != nullptr) {
        windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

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
    p.translate(width() - 6, height() - 12);
    p.rotate(-90);
    p.drawText(QPoint(0, 0), "Vaultrix");
    p.restore();
}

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
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vrx::app
