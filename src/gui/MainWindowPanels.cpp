// The main window's controls, built panel by panel: the command strip along the top, the
// account panel on the left, search and tree in the middle, the item panel on the right.
#include "gui/MainWindow.h"

#include "gui/EmptyTreeHint.h"
#include "gui/Icons.h"
#include "gui/UserHistoryCombo.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vrx::app {

namespace {

using Icons::Kind;

// Width of the strip on the right that carries the product name written vertically.
constexpr int kNameStripWidth = 26;

// Every panel is a sunken styled frame that paints its own background. The object name is what
// lookups and style sheets use to find it.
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

// An auto-raised tool button stays flat until the pointer is over it.
QToolButton* makeToolButton(QWidget* parent, const char* name, Kind icon, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(Icons::icon(icon));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

} // namespace

void MainWindow::buildControls() {
    auto* outer = new QVBoxLayout(this);
    // The right margin is widened by the strip width, so no control lies under the vertical name.
    outer->setContentsMargins(8, 6, 8 + kNameStripWidth, 8);
    outer->setSpacing(6);
    // The window cannot be made smaller than the minimum its layouts need.
    outer->setSizeConstraint(QLayout::SetMinimumSize);
    outer->addLayout(buildCommandStrip());
    outer->addWidget(buildSealBar());

    auto* panels = new QHBoxLayout;
    panels->setSpacing(6);
    // The panel row takes all extra height. Within it only the tree panel stretches, because the
    // account panel (180) and the item panel (230) have fixed widths.
    outer->addLayout(panels, 1);
    panels->addWidget(buildAccountPanel());
    panels->addWidget(buildTreePanel(), 1);
    panels->addWidget(buildItemPanel());

    // Keyboard order follows the screen: strip, account panel, search, tree, item panel.
    const char* order[] = {
        "addUserButton",      "openButton",        "addButton",         "deleteButton",
        "modifyButton",       "generatorButton",   "settingButton",     "helpButton",
        "lockButton",         "minimizeButton",    "closeButton",       "currentUserField",
        "lastLoginField",     "failedLoginField",  "userList",          "changePasswordButton",
        "searchField",        "searchButton",      "MainTree",          "itemUserNameField",
        "showPasswordButton", "itemPasswordField", "itemSequenceField", "itemTimeField",
        "itemCommentsField"};
    // Each widget is found by object name, searching all descendants, and chained after the one
    // before it. Q_ASSERT stops debug builds when a name has no widget. Otherwise previous becomes
    // null and the next widget in the list is not linked either.
    QWidget* previous = nullptr;
    for (const char* name : order) {
        auto* w = findChild<QWidget*>(name);
        Q_ASSERT(w != nullptr);
        if (previous != nullptr && w != nullptr)
            setTabOrder(previous, w);
        previous = w;
    }

    // The window's own event filter sees these widgets' events. The tree viewport is added
    // separately because mouse events go to the viewport, not to the tree itself.
    searchEdit_->installEventFilter(this);
    tree_->installEventFilter(this);
    tree_->viewport()->installEventFilter(this);

    // This is the starting size; the layout's minimum still applies.
    resize(940, 540);
}

QLayout* MainWindow::buildCommandStrip() {
    auto* strip = new QHBoxLayout;
    strip->setSpacing(4);
    auto* addUser = makeButton("addUserButton", "Add &User");
    addUser->setIcon(Icons::icon(Kind::AddUser));
    auto* open = makeButton("openButton", "&Open", "Open a password file");
    open->setIcon(Icons::icon(Kind::Open));
    // As the default button, Open is what Enter presses in the window.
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
    auto* minimize = makeToolButton(this, "minimizeButton", Kind::Minimize, "Minimize the window");
    auto* close = makeToolButton(this, "closeButton", Kind::Close, "Exit Vaultrix");
    strip->addWidget(minimize);
    strip->addWidget(close);

    connect(addUser, &QPushButton::clicked, this, &MainWindow::addUser);
    connect(open, &QPushButton::clicked, this, &MainWindow::openCommand);
    // The Add menu opens only when a tree exists and its current node is really selected. That is
    // not the case right after Delete All, which leaves nothing selected.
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
    // Lock, Minimize and Close each use the window's own slots.
    connect(lock, &QPushButton::clicked, this, &MainWindow::LockToTray);
    connect(minimize, &QToolButton::clicked, this, &MainWindow::HideToTray);
    connect(close, &QToolButton::clicked, this, &MainWindow::reject);
    return strip;
}

// The signed-in account's log-in facts and the user list.
QWidget* MainWindow::buildAccountPanel() {
    auto* panel = makePanel(this, "accountPanel");
    auto* layout = new QVBoxLayout(panel);
    currentUser_ = makeReadOnly(panel, "currentUserField");
    lastLogin_ = makeReadOnly(panel, "lastLoginField");
    failedLogin_ = makeReadOnly(panel, "failedLoginField");
    userList_ = new UserHistoryCombo(panel);
    auto addLabelled = [&](const QString& text, QWidget* w) {
        auto* l = new QLabel(text, panel);
        l->setBuddy(w);
        layout->addWidget(l);
        layout->addWidget(w);
    };
    addLabelled("Current User", currentUser_);
    addLabelled("Last Login Time", lastLogin_);
    addLabelled("Failed login", failedLogin_);
    addLabelled("User list:", userList_);
    layout->addSpacing(8);
    auto* changePassword = new QPushButton("&Change Password", panel);
    changePassword->setObjectName("changePasswordButton");
    changePassword->setAutoDefault(false);
    changePassword->setToolTip("Change User Password");
    layout->addWidget(changePassword);
    layout->addStretch(1);
    // The fixed width keeps the account panel from growing when the window widens.
    panel->setFixedWidth(180);

    connect(changePassword, &QPushButton::clicked, this, &MainWindow::changePassword);
    connect(userList_, &UserHistoryCombo::userChosen, this,
            [this](const QString& name) { chooseUser(name.toStdString()); });
    return panel;
}

// The search row and the tree of groups and items.
QWidget* MainWindow::buildTreePanel() {
    auto* panel = makePanel(this, "treePanel");
    auto* layout = new QVBoxLayout(panel);
    auto* searchRow = new QHBoxLayout;
    searchEdit_ = new QLineEdit(panel);
    searchEdit_->setObjectName("searchField");
    searchEdit_->setPlaceholderText("Item title");
    searchEdit_->setClearButtonEnabled(true);
    auto* search = new QPushButton("Search", panel);
    search->setObjectName("searchButton");
    // Not an auto-default: Enter in the search field does not take over the default button by
    // focusing this one.
    search->setAutoDefault(false);
    search->setIcon(Icons::icon(Kind::Search));
    searchRow->addWidget(searchEdit_, 1);
    searchRow->addWidget(search);
    layout->addLayout(searchRow);
    tree_ = new QTreeWidget(panel);
    tree_->setObjectName("MainTree");
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double-click does not expand or collapse a group.
    tree_->setExpandsOnDoubleClick(false);
    tree_->setContextMenuPolicy(Qt::NoContextMenu);
    tree_->setIconSize(QSize(16, 16));
    new EmptyTreeHint(tree_, "No password file is open.\n\nAdd User creates your own password "
                             "file; Open opens one you have.");
    layout->addWidget(tree_, 1);

    // The button searches for the exact title in the field.
    connect(search, &QPushButton::clicked, this,
            [this] { findItem(searchEdit_->text().toStdString()); });
    // selectingByCode_ stops selections made by the code from showing an item. The focus check
    // limits this to the user moving through the tree.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now) {
        // Moving with the keyboard shows the item just as a click does.
        if (!selectingByCode_ && now != nullptr && tree_->hasFocus())
            showItem(now);
    });
    // Ctrl+F goes to the search field, as in other desktop programs.
    auto* find = new QShortcut(QKeySequence::Find, this);
    // Selecting all means the next keystroke replaces the old search text.
    connect(find, &QShortcut::activated, this, [this] {
        searchEdit_->setFocus(Qt::ShortcutFocusReason);
        searchEdit_->selectAll();
    });
    return panel;
}

// The selected item's fields, read-only; the password hidden until asked for.
QWidget* MainWindow::buildItemPanel() {
    auto* panel = makePanel(this, "itemPanel");
    auto* grid = new QGridLayout(panel);
    itemUserName_ = makeReadOnly(panel, "itemUserNameField");
    itemPassword_ = makeReadOnly(panel, "itemPasswordField");
    itemPassword_->setEchoMode(QLineEdit::Password);
    itemPassword_->setStyleSheet("lineedit-password-character: 42;");
    itemSequence_ = makeReadOnly(panel, "itemSequenceField");
    itemTime_ = makeReadOnly(panel, "itemTimeField");
    itemComments_ = new QPlainTextEdit(panel);
    itemComments_->setObjectName("itemCommentsField");
    itemComments_->setReadOnly(true);
    // Tab moves on rather than typing a tab, so the keyboard order built in buildControls also
    // passes through the comments.
    itemComments_->setTabChangesFocus(true);
    showPassword_ = makeToolButton(panel, "showPasswordButton", Kind::Eye, "Show Password");
    int row = 0;
    // Each label takes its own row across both columns, with its widget on the next row. With
    // beside, the widget sits in column 1 and beside in column 0.
    auto addRow = [&](const QString& text, QWidget* w, QWidget* beside = nullptr) {
        auto* l = new QLabel(text, panel);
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
    // row is 10 after the five pairs: 0–1 User Name, 2–3 Password, 4–5 AutoFill, 6–7 Time, 8–9
    // Comments. Row 9, the comments field, takes the spare height.
    grid->setRowStretch(row - 1, 1);
    panel->setFixedWidth(230);

    // The same toggle is used by forgetSecrets to hide the password again at Lock.
    connect(showPassword_, &QToolButton::clicked, this, &MainWindow::toggleShowPassword);
    return panel;
}

} // namespace vrx::app
