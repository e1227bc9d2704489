#include "gui/ItemFilter.h"

#include "gui/PasswordTree.h"
#include "store/ItemFile.h"

#include <QTreeWidgetItem>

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

template <typename F> void forEachItem(QTreeWidgetItem* node, const F& f) {
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem* child = node->child(i);
        if (PasswordTree::isItem(child))
            f(child);
        else
            forEachItem(child, f);
    }
}

void setVisible(QTreeWidgetItem* node, bool visible) {
    if (node->isHidden() == visible)
        node->setHidden(!visible);
}

// Returns whether anything below `group` stays visible.
bool filterGroup(QTreeWidgetItem* group, const QString& folded) {
    bool any = false;
    for (int i = 0; i < group->childCount(); ++i) {
        QTreeWidgetItem* child = group->child(i);
        bool visible;
        if (PasswordTree::isItem(child)) {
            QString text = child->data(0, kSearchRole).toString();
            if (text.isEmpty())
                text = child->text(0).toCaseFolded();
            visible = folded.isEmpty() || text.contains(folded);
        } else {
            visible = filterGroup(child, folded) || folded.isEmpty();
        }
        setVisible(child, visible);
        any = any || visible;
    }
    if (any && !folded.isEmpty() && !group->isExpanded())
        group->setExpanded(true);
    return any;
}

} // namespace

void remember(QTreeWidgetItem* node, const std::string& userName, const std::string& comments) {
    node->setData(0, kSearchRole, searchable(node, userName, comments));
}

bool index(QTreeWidgetItem* root,
           const std::function<store::ItemFields(const QTreeWidgetItem*)>& read, int limit) {
    if (root == nullptr)
        return true;
    bool done = true;
    forEachItem(root, [&](QTreeWidgetItem* item) {
        if (!item->data(0, kSearchRole).isNull())
            return;
        if (limit-- <= 0) {
            done = false;
            return;
        }
        store::ItemFields f;
        try {
            f = read(item);
        } catch (const std::exception&) {
            // found by its title alone
        }
        remember(item, f.userName, f.comments);
    });
    return done;
}

bool needsIndex(const QTreeWidgetItem* root) {
    bool missing = false;
    if (root != nullptr)
        forEachItem(const_cast<QTreeWidgetItem*>(root), [&](QTreeWidgetItem* item) {
            missing = missing || item->data(0, kSearchRole).isNull();
        });
    return missing;
}

void apply(QTreeWidgetItem* root, const QString& typed) {
    if (root != nullptr)
        filterGroup(root, typed.toCaseFolded());
}

} // namespace vrx::gui::ItemFilter
