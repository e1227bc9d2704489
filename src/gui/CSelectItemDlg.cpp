/*
 * Shows the Workspace tree with a search field and a sequence box. Choosing an item loads its
 * sequence through the request's load function, and "Auto Complete" passes the box's text to the
 * request's check. A selection can change by keyboard, by mouse release or by code. For the last
 * two, selectingByCode_ and mouseDown_ stop the tree's current-item signal from loading, because
 * those paths load for themselves. The search field filters the titles and forwards arrow and page
 * keys to the tree.
 */
#include "gui/CSelectItemDlg.h"

#include "gui/PasswordTree.h"

#include "autocomplete/TitleMatch.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringMatcher>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

namespace vrx::autocomplete {

namespace PasswordTree = gui::PasswordTree;

CSelectItemDlg::CSelectItemDlg(SelectItemRequest request, QWidget* parent, const QTreeWidget* shown)
    : QDialog(parent), request_(std::move(request)), search_(new QLineEdit(this)),
      tree_(new QTreeWidget(this)), sequence_(new QLineEdit(this)),
      autoComplete_(new QPushButton(QStringLiteral("Auto Complete"), this)),
      exit_(new QPushButton(QStringLiteral("Exit"), this)) {
    setWindowTitle(QStringLiteral("Select a Password Item"));
    setObjectName(QStringLiteral("CSelectItemDlg"));
    search_->setObjectName(QStringLiteral("search"));
    search_->setPlaceholderText(QStringLiteral("Search titles"));
    search_->setClearButtonEnabled(true);
    // Lets eventFilter forward arrow and page keys from the field to the tree.
    search_->installEventFilter(this);
    tree_->setHeaderHidden(true);
    tree_->setIconSize(QSize(16, 16));
    tree_->setObjectName(QStringLiteral("tree"));
    // Mouse events arrive at the viewport, not at the tree itself.
    tree_->viewport()->installEventFilter(this);
    sequence_->setAlignment(Qt::AlignCenter);
    sequence_->setObjectName(QStringLiteral("sequence"));
    autoComplete_->setDefault(true);
    connect(autoComplete_, &QPushButton::clicked, this, &CSelectItemDlg::accept);
    connect(exit_, &QPushButton::clicked, this, &CSelectItemDlg::reject);
    connect(search_, &QLineEdit::textChanged, this, &CSelectItemDlg::filter);
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now) {
        // The keyboard loads what it moves to; the mouse loads on its release, by its rules.
        if (!selectingByCode_ && !mouseDown_)
            load(now);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(autoComplete_);
    buttons->addWidget(exit_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search_);
    layout->addWidget(tree_, 1);
    layout->addWidget(new QLabel(QStringLiteral("Auto Complete Sequence:"), this));
    layout->addWidget(sequence_);
    layout->addLayout(buttons);
    resize(320, 460);

    // A copy that yields nothing falls back to reading the Workspace.
    if (shown == nullptr || PasswordTree::copy(tree_, shown) == nullptr)
        PasswordTree::fill(tree_, request_.workspace);
    // E.g. 120 nodes open fully expanded, while 400 are left as filled or copied.
    if (PasswordTree::nodeCount(tree_) <= kExpandAllUpTo)
        tree_->expandAll();
    preselect();
    search_->setFocus();
    // It comes up over the window the user was working in.
    setWindowFlag(Qt::WindowStaysOnTopHint);
}

void CSelectItemDlg::preselect() {
    if (request_.targetTitle.empty())
        return;
    const std::vector<QTreeWidgetItem*> nodes = PasswordTree::items(tree_);
    std::vector<std::string> titles;
    titles.reserve(nodes.size());
    for (const auto* node : nodes)
        titles.push_back(node->text(0).toStdString());
    // The best match is an index into the nodes list built above, so titles and nodes line up.
    if (const auto best = BestTitleMatch(titles, request_.targetTitle)) {
        QTreeWidgetItem* node = nodes[*best];
        // Selecting by code keeps the signal from loading; the item is then loaded once,
        // explicitly.
        selectByCode(node);
        tree_->scrollToItem(node);
        load(node);
    }
}

void CSelectItemDlg::selectByCode(QTreeWidgetItem* node) {
    selectingByCode_ = true;
    tree_->setCurrentItem(node);
    // With no node, the selection is cleared as well as the current item.
    if (node == nullptr)
        tree_->clearSelection();
    selectingByCode_ = false;
}

void CSelectItemDlg::load(QTreeWidgetItem* node) {
    // Clearing comes first, so a group node or null leaves the box empty instead of showing the
    // previous item's sequence.
    sequence_->clear();
    if (!PasswordTree::isItem(node))
        return;
    const std::string title = node->text(0).toStdString();
    const auto file = PasswordTree::nodePath(request_.workspace, node);
    if (request_.load) {
        sequence_->setText(QString::fromStdString(request_.load(file, title)));
        sequence_->setCursorPosition(0); // a long sequence shows its start
    }
}

void CSelectItemDlg::treeClick(const QPoint& pos) {
    sequence_->clear();
    QTreeWidgetItem* node = tree_->itemAt(pos);
    selectByCode(node);
    // A click on a row's blank area still selects the node but loads nothing; a click on empty
    // space selects nothing.
    if (node == nullptr || !PasswordTree::hitRect(tree_, node).contains(pos))
        return;
    load(node);
}

void CSelectItemDlg::filter(const QString& text) {
    const QString wanted = text.trimmed();
    // E.g. typing a trailing space changes nothing after trimming, so the work is skipped.
    if (wanted == filter_)
        return;
    const bool wasFiltering = !filter_.isEmpty();
    filter_ = wanted;
    QTreeWidgetItem* first = nullptr;
    if (wanted.isEmpty()) {
        first = PasswordTree::filterItems(tree_, {});
    } else {
        const QStringMatcher matcher(wanted, Qt::CaseInsensitive);
        first = PasswordTree::filterItems(tree_, [&matcher](const QTreeWidgetItem* item) {
            return matcher.indexIn(item->text(0)) >= 0;
        });
        // The tree is expanded only when the search goes from empty to non-empty, so groups
        // collapsed while typing more stay collapsed.
        if (!wasFiltering)
            tree_->expandAll(); // what matches must be in sight
    }
    const QModelIndex current = tree_->currentIndex();
    const bool currentStays = current.isValid() &&
                              !tree_->isRowHidden(current.row(), current.parent()) &&
                              PasswordTree::isItem(tree_->currentItem());
    // A current item that is still shown is kept, and clearing the search never changes the
    // selection.
    if (currentStays || wanted.isEmpty())
        return;
    selectByCode(first); // nothing left: no current item
    if (first != nullptr)
        tree_->scrollToItem(first);
    // With nothing left, load(nullptr) just empties the sequence box.
    load(first);
}

void CSelectItemDlg::accept() {
    // A refusal keeps the dialog open; without a check it always closes.
    if (request_.accept && !request_.accept(sequence_->text().toStdString()))
        return;
    QDialog::accept();
}

bool CSelectItemDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tree_->viewport()) {
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick) {
            // A double-click also counts as a press, so its second click loads on release too.
            mouseDown_ = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            mouseDown_ = false;
            auto* me = static_cast<QMouseEvent*>(event);
            // Only a left release loads; other buttons just end the press.
            if (me->button() == Qt::LeftButton)
                treeClick(me->position().toPoint());
        }
    }
    if (watched == search_ && event->type() == QEvent::KeyPress) {
        // The arrow keys in the search field move through the tree without leaving the field.
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            QApplication::sendEvent(tree_, event);
            search_->setFocus(); // the view takes the focus when it moves; typing goes on here
            // The key is swallowed here, so the field does not handle it as well.
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vrx::autocomplete
