/*
 * A dialog that shows the workspace's groups and items as a tree, with a field for the picked
 * item's auto-complete sequence. A left-button release on the tree viewport, caught by the event
 * filter, finds the clicked row, rebuilds the item's path from the tree and asks the request's
 * load callback for the sequence. Accepting passes the field's text to the request's accept
 * callback, which keeps the dialog open by returning false.
 */
#include "autocomplete/CSelectItemDlg.h"

#include "store/NodePath.h"
#include "store/TreeScan.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

namespace vrx::autocomplete {

namespace {

// Every row stores its NodeKind as an int under this role, so a click can tell items from groups.
constexpr int kKindRole = Qt::UserRole;

QIcon iconFor(store::NodeKind kind) {
    return QApplication::style()->standardIcon(kind == store::NodeKind::Item ? QStyle::SP_FileIcon
                                                                             : QStyle::SP_DirIcon);
}

// Recurses once per level of the scanned tree.
void addChildren(QTreeWidgetItem* parent, const store::TreeNode& node) {
    for (const auto& child : node.children) {
        auto* item = new QTreeWidgetItem(parent, {QString::fromStdString(child.text)});
        item->setData(0, kKindRole, static_cast<int>(child.kind));
        item->setIcon(0, iconFor(child.kind));
        addChildren(item, child);
    }
}

} // namespace

CSelectItemDlg::CSelectItemDlg(SelectItemRequest request, QWidget* parent)
    : QDialog(parent), request_(std::move(request)), tree_(new QTreeWidget(this)),
      sequence_(new QLineEdit(this)),
      autoComplete_(new QPushButton(QStringLiteral("Auto Complete"), this)),
      exit_(new QPushButton(QStringLiteral("Exit"), this)) {
    setWindowTitle(QStringLiteral("Select a Password Item"));
    setObjectName(QStringLiteral("CSelectItemDlg"));
    tree_->setHeaderHidden(true);
    tree_->setObjectName(QStringLiteral("tree"));
    // The filter sits on the viewport because mouse positions arrive there in the viewport
    // coordinates that itemAt expects.
    tree_->viewport()->installEventFilter(this);
    sequence_->setAlignment(Qt::AlignCenter);
    sequence_->setObjectName(QStringLiteral("sequence"));
    // As the default button it is pressed by Enter, including Enter typed in the sequence field.
    autoComplete_->setDefault(true);
    connect(autoComplete_, &QPushButton::clicked, this, &CSelectItemDlg::accept);
    connect(exit_, &QPushButton::clicked, this, &CSelectItemDlg::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(autoComplete_);
    buttons->addWidget(exit_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree_, 1);
    layout->addWidget(new QLabel(QStringLiteral("Auto Complete Sequence:"), this));
    layout->addWidget(sequence_);
    layout->addLayout(buttons);
    resize(300, 420);

    fillTree();
    // It comes up over the window the user was working in.
    setWindowFlag(Qt::WindowStaysOnTopHint);
}

void CSelectItemDlg::fillTree() {
    tree_->clear();
    // The root row is typed as a group, so clicking it never loads a sequence.
    auto* root = new QTreeWidgetItem(tree_, {QString::fromLatin1(store::kRootNodeText)});
    root->setData(0, kKindRole, static_cast<int>(store::NodeKind::Group));
    root->setIcon(0, iconFor(store::NodeKind::Group));
    // An empty workspace shows the root alone.
    if (!request_.workspace.empty())
        addChildren(root, store::ScanTree(request_.workspace));
    root->setExpanded(true);
}

// Only the icon and the label count as a hit, so a click in the blank part of a row selects the
// row but loads nothing.
QRect CSelectItemDlg::hitRect(QTreeWidgetItem* node) const {
    const QRect row = tree_->visualItemRect(node);
    // Falls back to the style's small icon size when the tree has no valid icon size.
    const int iconWidth = tree_->iconSize().isValid()
                              ? tree_->iconSize().width()
                              : style()->pixelMetric(QStyle::PM_SmallIconSize);
    const int textWidth = tree_->fontMetrics().horizontalAdvance(node->text(0));
    // Icon, spacing and label, as the item delegate lays them out from the row's left edge.
    return QRect(row.left(), row.top(), iconWidth + textWidth + 12, row.height());
}

void CSelectItemDlg::treeClick(const QPoint& pos) {
    // Clearing first leaves the field empty after any click that does not land on an item's label.
    sequence_->clear();
    QTreeWidgetItem* node = tree_->itemAt(pos);
    // The selection follows even a miss; a click on empty space passes nullptr and clears it.
    tree_->setCurrentItem(node);
    if (node == nullptr || !hitRect(node).contains(pos))
        return;
    if (node->data(0, kKindRole).toInt() != static_cast<int>(store::NodeKind::Item))
        return;
    std::vector<std::string> components;
    // Walks up to, but not including, the root and prepends each label, so item "Mail" in group
    // "Work" gives {"Work", "Mail"}.
    for (QTreeWidgetItem* n = node; n != nullptr && n->parent() != nullptr; n = n->parent())
        components.insert(components.begin(), n->text(0).toStdString());
    const std::string title = node->text(0).toStdString();
    const auto file = store::NodePath(request_.workspace, components, store::NodeKind::Item);
    // Without a load callback the field stays empty.
    if (request_.load)
        sequence_->setText(QString::fromStdString(request_.load(file, title)));
}

void CSelectItemDlg::accept() {
    // With no accept callback the dialog always closes.
    if (request_.accept && !request_.accept(sequence_->text().toStdString()))
        return;
    QDialog::accept();
}

bool CSelectItemDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tree_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton)
            treeClick(me->position().toPoint());
    }
    // The event is passed on rather than consumed, so the tree still handles the click itself.
    return QDialog::eventFilter(watched, event);
}

} // namespace vrx::autocomplete
