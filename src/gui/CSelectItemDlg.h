#pragma once

#include "autocomplete/SelectItemRequest.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vrx::autocomplete {

// "Select a Password Item": the tree of the open Workspace and the auto complete sequence
// of the item chosen, which the user may change for this one use. Made for the keyboard: it
// opens with the item that best fits the target window selected and loaded, typing into the
// search field narrows the tree to matching titles, the arrow keys move through it and load
// each item as a click does, and Enter is "Auto Complete".
class CSelectItemDlg : public QDialog {
    Q_OBJECT
public:
    // Trees up to this many nodes open with every group expanded.
    static constexpr int kExpandAllUpTo = 300;

    // `shown`: a tree that shows the request's Workspace already (the main window's); the
    // dialog copies its nodes instead of reading the Workspace again. Without it, or when it
    // is empty, the dialog reads the Workspace.
    explicit CSelectItemDlg(SelectItemRequest request, QWidget* parent = nullptr,
                            const QTreeWidget* shown = nullptr);

    QLineEdit* searchEdit() const { return search_; }
    QTreeWidget* tree() const { return tree_; }
    QLineEdit* sequenceEdit() const { return sequence_; }
    QPushButton* autoCompleteButton() const { return autoComplete_; }
    QPushButton* exitButton() const { return exit_; }

    // A click in the tree at `pos` (viewport coordinates), as the mouse gives it: only a
    // click on an item's icon or label loads it.
    void treeClick(const QPoint& pos);
    // The search field's text: the items whose titles contain it (letter case ignored)
    // stay; when the selected item goes, the first one left is selected and loaded.
    void filter(const QString& text);

public slots:
    void accept() override; // "Auto Complete"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void preselect();
    // Empties the sequence box and, for an item node, loads the item into it.
    void load(QTreeWidgetItem* node);
    void selectByCode(QTreeWidgetItem* node);

    SelectItemRequest request_;
    QLineEdit* search_;
    QTreeWidget* tree_;
    QLineEdit* sequence_;
    QPushButton* autoComplete_;
    QPushButton* exit_;
    QString filter_;
    bool selectingByCode_ = false;
    bool mouseDown_ = false; // a press in the tree: the release decides what loads
};

} // namespace vrx::autocomplete
