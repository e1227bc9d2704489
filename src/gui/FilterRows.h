#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPersistentModelIndex>
#include <QString>

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace vrx::gui {

// The nodes of a tree widget below its top-level rows, flattened in tree order (depth first,
// pre-order) with what filtering needs of each, so that a keystroke of filtering walks a
// vector instead of asking the view row by row. Each row is pinned by a persistent index:
// the view keeps its hidden rows as persistent indexes, and without a pin hiding 9,000 rows
// created 9,000 of them and showing them again freed them, which cost more than the rest of
// the keystroke. Lives as a child of the tree; any change of the tree's rows (insert, remove,
// move, reset) drops the rows and the next filter builds them again from the view.
class FilterRows : public QObject {
    Q_OBJECT
public:
    struct Row {
        QTreeWidgetItem* node;
        QModelIndex parentIndex; // valid until the rows change, when this is dropped
        QPersistentModelIndex pin;
        int row;
        int parent; // position of the parent's Row, -1 under a top-level node
        bool item;
        bool hidden; // as the view has it: only the tree filter hides these rows
    };

    // The rows of `tree`, built when there are none.
    static FilterRows& of(QTreeWidget* tree);

    std::vector<Row>& rows() { return rows_; }

    // Per row, the item's text under `role`, or its case-folded title when it has none there
    // (empty for a group). Read once, kept until the rows or any node's data change.
    const std::vector<QString>& texts(int role);

private:
    explicit FilterRows(QTreeWidget* tree);
    void build();
    void drop();

    QTreeWidget* tree_;
    std::vector<Row> rows_;
    bool built_ = false;
    std::vector<QString> texts_;
    int textRole_ = -1;
};

} // namespace vrx::gui
