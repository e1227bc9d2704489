#include "gui/ItemFilter.h"

#include "gui/PasswordTree.h"
#include "store/ItemFile.h"

#include <QStringMatcher>
#include <QTreeWidget>

namespace vrx::gui::ItemFilter {

static_assert(kSearchRole == Qt::UserRole + 1);

namespace {

QString searchable(const QTreeWidgetItem* node, const std::string& userName,
                   const std::string& comments) {
    // Line breaks keep a match from running across two fields.
    return (node->text(0) + '\n' + QString::fromStdString(userName) + '\n' +
            QString::fromStdString(comments))
        .toCaseFolded();
}

void expandShownBelow(QTreeWidgetItem* group) {
    for (int i = 0; i < group->childCount(); ++i) {
        QTreeWidgetItem* child = group->child(i);
        if (PasswordTree::isItem(child) || child->isHidden())
            continue;
        if (!child->isExpanded())
            child->setExpanded(true);
        expandShownBelow(child);
    }
}

} // namespace

void remember(QTreeWidgetItem* node, const std::string& userName, const std::string& comments) {
    node->setData(0, kSearchRole, searchable(node, userName, comments));
}

bool index(QTreeWidget* tree, const std::function<store::ItemFields(const QTreeWidgetItem*)>& read,
           int limit) {
    for (QTreeWidgetItem* item : PasswordTree::items(tree)) {
        if (!item->data(0, kSearchRole).isNull())
            continue;
        if (limit-- <= 0)
            return false;
        store::ItemFields f;
        try {
            f = read(item);
        } catch (const std::exception&) {
            // found by its title alone
        }
        remember(item, f.userName, f.comments);
    }
    return true;
}

void apply(QTreeWidget* tree, const QString& typed) {
    const QString folded = typed.toCaseFolded();
    if (folded.isEmpty()) {
        PasswordTree::filterItems(tree, {});
        return;
    }
    // One matcher for all rows: its skip table is built once per keystroke, not per item.
    // An item not indexed yet is found by its title alone.
    PasswordTree::filterItemsByText(tree, kSearchRole, QStringMatcher(folded));
}

void expandShownGroups(QTreeWidget* tree) {
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        expandShownBelow(tree->topLevelItem(i));
}

} // namespace vrx::gui::ItemFilter
