/*
 * Flattens a tree widget's nodes for filtering and caches them in one FilterRows per tree, kept as
 * the tree's direct child. of() finds or creates that child and builds the list when it is
 * unbuilt. Any model signal announcing a structural change drops the list, so the next of() builds
 * it again. dataChanged clears only the cached texts, which texts() refills lazily for the
 * requested role.
 */
#include "gui/FilterRows.h"

#include "gui/PasswordTree.h"

#include <QTreeWidget>

namespace vrx::gui {

namespace {

void addBelow(QTreeWidget* view, QTreeWidgetItem* node, const QModelIndex& index, int parent,
              std::vector<FilterRows::Row>& out) {
    const QAbstractItemModel* model = view->model();
    for (int row = 0, n = node->childCount(); row < n; ++row) {
        QTreeWidgetItem* child = node->child(row);
        const QModelIndex childIndex = model->index(row, 0, index);
        out.push_back({child, index, QPersistentModelIndex(childIndex), row, parent,
                       PasswordTree::isItem(child), view->isRowHidden(row, index)});
        // A child's parent Row is the one just pushed, at out.size() - 1. For example, a top-level
        // node with children A and B, where A has child C, gives A(-1), C(0), B(-1).
        if (child->childCount() > 0)
            addBelow(view, child, childIndex, static_cast<int>(out.size()) - 1, out);
    }
}

} // namespace

FilterRows::FilterRows(QTreeWidget* tree) : QObject(tree), tree_(tree) {
    // Dropped before the model moves its persistent indexes, which it would do for every pin.
    const QAbstractItemModel* model = tree->model();
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, &FilterRows::drop);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &FilterRows::drop);
    connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, &FilterRows::drop);
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &FilterRows::drop);
    connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, &FilterRows::drop);
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { texts_.clear(); });
}

FilterRows& FilterRows::of(QTreeWidget* tree) {
    // Only direct children are searched, so the lookup finds only the instance made for this tree.
    auto* rows = tree->findChild<FilterRows*>(QString(), Qt::FindDirectChildrenOnly);
    if (rows == nullptr)
        rows = new FilterRows(tree);
    if (!rows->built_)
        rows->build();
    return *rows;
}

const std::vector<QString>& FilterRows::texts(int role) {
    // The cache is rebuilt on a new role, or when its size no longer matches rows_, which covers a
    // clear by drop or dataChanged.
    if (role != textRole_ || texts_.size() != rows_.size()) {
        texts_.clear();
        texts_.reserve(rows_.size());
        for (const Row& r : rows_) {
            QString text;
            if (r.item) {
                const QVariant value = r.node->data(0, role);
                // A non-string value falls back to the case-folded column-0 text. Groups keep an
                // empty string so that indexes stay aligned with rows_.
                text = value.typeId() == QMetaType::QString ? value.toString()
                                                            : r.node->text(0).toCaseFolded();
            }
            texts_.push_back(std::move(text));
        }
        textRole_ = role;
    }
    return texts_;
}

void FilterRows::build() {
    rows_.clear();
    const QAbstractItemModel* model = tree_->model();
    for (int i = 0, n = tree_->topLevelItemCount(); i < n; ++i)
        addBelow(tree_, tree_->topLevelItem(i), model->index(i, 0), -1, rows_);
    built_ = true;
}

void FilterRows::drop() {
    rows_.clear();
    // Releasing the capacity also destroys every pin at once.
    rows_.shrink_to_fit();
    texts_.clear();
    texts_.shrink_to_fit();
    built_ = false;
}

} // namespace vrx::gui
