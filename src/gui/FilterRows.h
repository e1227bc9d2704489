#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPersistentModelIndex>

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
// move, reset) drops it and the next filter builds it again from the view.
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
        bool hidden; // as the view has it: only this class hides the rows it holds
    };

    // The rows of `tree`, built when there are none.
    static std::vector<Row>& of(QTreeWidget* tree);

private:
    explicit FilterRows(QTreeWidget* tree);
    void build();
    void drop();

    QTreeWidget* tree_;
    std::vector<Row> rows_;
    bool built_ = false;
};

} // namespace vrx::gui
