#pragma once

#include "autocomplete/SelectItemRequest.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vrx::autocomplete {

// "Select a Password Item": the tree of the open Workspace and the auto complete sequence
// of the item clicked, which the user may change for this one use.
class CSelectItemDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSelectItemDlg(SelectItemRequest request, QWidget* parent = nullptr);

    QTreeWidget* tree() const { return tree_; }
    QLineEdit* sequenceEdit() const { return sequence_; }
    QPushButton* autoCompleteButton() const { return autoComplete_; }
    QPushButton* exitButton() const { return exit_; }

    // A click in the tree at `pos` (viewport coordinates), as the mouse gives it.
    void treeClick(const QPoint& pos);
    // Where the label and icon of a node lie, in viewport coordinates: only clicks there count.

public slots:
    void accept() override; // "Auto Complete"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillTree();

    SelectItemRequest request_;
    QTreeWidget* tree_;
    QLineEdit* sequence_;
    QPushButton* autoComplete_;
    QPushButton* exit_;
};

} // namespace vrx::autocomplete
