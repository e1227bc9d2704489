/*
 * Builds and maintains the password trees shown in Qt tree widgets. Every node stores its
 * store::NodeKind as an int under kKindRole, and each node's icon is set from that kind. A tree is
 * filled from a scan of the Workspace on disk, or copied from another tree, and later nodes are
 * inserted at their sorted place by binary search. Filtering works on the per-tree row list kept
 * by FilterRows: it marks which rows are visible, walking from the last row back, and then changes
 * only the rows whose hidden state differs. The other functions walk the tree to list item nodes,
 * count nodes or rebuild a node's file path.
 */
#include "gui/PasswordTree.h"

#include "gui/FilterRows.h"
#include "gui/Icons.h"
#include "store/TreeScan.h"

#include <QStringMatcher>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

namespace vrx::gui::PasswordTree {

// Checks at compile time that the literal in the header matches the toolkit's first user role.
static_assert(kKindRole == Qt::UserRole);

namespace {

// isRoot only picks the root icon; the root is still stored as a Group.
QTreeWidgetItem* makeNode(const std::string& text, store::NodeKind kind, bool isRoot) {
    auto* node = new QTreeWidgetItem;
    node->setText(0, QString::fromStdString(text));
    node->setData(0, kKindRole, static_cast<int>(kind));
    node->setIcon(0, icon(kind, isRoot));
    // An item never has children: told so, the view skips asking whether the row is
    // expanded (a hash lookup per item at every layout of the rows).
    if (kind == store::NodeKind::Item)
        node->setFlags(node->flags() | Qt::ItemNeverHasChildren);
    return node;
}

// The scan's children are already in sibling order: append them as they come.
void addChildren(QTreeWidgetItem* parent, const store::TreeNode& scanned) {
    // Each subtree is built completely before it is attached, and siblings are added in one
    // addChildren call rather than one insert per node.
    QList<QTreeWidgetItem*> nodes;
    nodes.reserve(static_cast<qsizetype>(scanned.children.size()));
    for (const auto& child : scanned.children) {
        auto* node = makeNode(child.text, child.kind, false);
        addChildren(node, child);
        nodes.append(node);
    }
    parent->addChildren(nodes);
}

// The copy keeps every data role, including the kind role and the icon, so kindOf and the icons
// match the source; children are copied recursively.
QTreeWidgetItem* copyNode(const QTreeWidgetItem* from) {
    auto* node = new QTreeWidgetItem(*from); // its texts and data, no children
    QList<QTreeWidgetItem*> nodes;
    nodes.reserve(from->childCount());
    for (int i = 0, n = from->childCount(); i < n; ++i)
        nodes.append(copyNode(from->child(i)));
    node->addChildren(nodes);
    return node;
}

// Shows the items for which `keepItem` (given their position) holds and the groups above
// them; with `all`, every node, empty groups too. Decided from the last row back, so that a
// group is decided after everything below it; then applied in tree order, the order of the
// view's own bookkeeping. Returns the first visible item.
template <typename KeepItem>
QTreeWidgetItem* applyFilter(QTreeWidget* tree, std::vector<FilterRows::Row>& rows, bool all,
                             const KeepItem& keepItem) {
    // With `all`, every row, groups included, starts out visible, so empty groups are shown too.
    std::vector<char> visible(rows.size(), all ? 1 : 0);
    QTreeWidgetItem* first = nullptr;
    // Counts down from size-1 to 0 without underflow on the unsigned index. A group marked here is
    // only complete if its parent's index is smaller than its own.
    for (auto i = rows.size(); i-- > 0;) {
        const FilterRows::Row& r = rows[i];
        // Groups never pass this test; they become visible only when a visible row marks them as
        // its parent. Example: rows 0 group, 1 item (parent 0); keeping item 1 marks row 0.
        if (r.item && (all || keepItem(i))) {
            visible[i] = 1;
            first = r.node; // the earliest in tree order is met last
        }
        if (visible[i] != 0 && r.parent >= 0)
            visible[static_cast<std::size_t>(r.parent)] = 1;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        FilterRows::Row& r = rows[i];
        const bool show = visible[i] != 0;
        // Only a row whose state differs from the remembered one goes to setRowHidden.
        if (r.hidden == show) {
            tree->setRowHidden(r.row, r.parentIndex, !show);
            r.hidden = !show;
        }
    }
    return first;
}

void collectItems(QTreeWidgetItem* node, std::vector<QTreeWidgetItem*>& out) {
    for (int i = 0, n = node->childCount(); i < n; ++i) {
        QTreeWidgetItem* child = node->child(i);
        if (isItem(child))
            out.push_back(child);
        else
            collectItems(child, out);
    }
}

int countBelow(const QTreeWidgetItem* node) {
    int count = node->childCount();
    for (int i = 0, n = node->childCount(); i < n; ++i)
        count += countBelow(node->child(i));
    return count;
}

} // namespace

// The node must not be null; isItem adds that check.
store::NodeKind kindOf(const QTreeWidgetItem* node) {
    return static_cast<store::NodeKind>(node->data(0, kKindRole).toInt());
}

bool isItem(const QTreeWidgetItem* node) {
    return node != nullptr && kindOf(node) == store::NodeKind::Item;
}

QIcon icon(store::NodeKind kind, bool isRoot) {
    if (isRoot)
        return app::Icons::icon(app::Icons::Kind::Root);
    return app::Icons::icon(kind == store::NodeKind::Item ? app::Icons::Kind::Item
                                                          : app::Icons::Kind::Group);
}

// An empty path leaves only the root, so no scan runs.
QTreeWidgetItem* fill(QTreeWidget* tree, const std::filesystem::path& workspace) {
    tree->clear();
    auto* root = makeNode(store::kRootNodeText, store::NodeKind::Group, true);
    if (!workspace.empty())
        addChildren(root, store::ScanTree(workspace));
    tree->addTopLevelItem(root);
    root->setExpanded(true);
    return root;
}

// Only the first top-level item of `source` is copied.
QTreeWidgetItem* copy(QTreeWidget* tree, const QTreeWidget* source) {
    tree->clear();
    if (source->topLevelItemCount() == 0)
        return nullptr;
    QTreeWidgetItem* root = copyNode(source->topLevelItem(0));
    tree->addTopLevelItem(root);
    root->setExpanded(true);
    return root;
}

// This is a lower bound that assumes the children are already in SiblingLess order, and a new node
// goes before any equal sibling. Example with four children of which the first two are less: mid 2
// gives high=2, mid 1 gives low=2, and 2 is returned.
int position(const QTreeWidgetItem* parent, const std::string& text, store::NodeKind kind) {
    const store::TreeNode probe{text, kind, {}};
    int low = 0;
    int high = parent->childCount();
    while (low < high) {
        const int mid = (low + high) / 2;
        const QTreeWidgetItem* sibling = parent->child(mid);
        const store::TreeNode other{sibling->text(0).toStdString(), kindOf(sibling), {}};
        if (store::SiblingLess(other, probe))
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

QTreeWidgetItem* insert(QTreeWidgetItem* parent, const std::string& text, store::NodeKind kind) {
    auto* node = makeNode(text, kind, false);
    parent->insertChild(position(parent, text, kind), node);
    return node;
}

// The walk stops at the node that has no parent, so the root's text is left out. Example: root >
// "Mail" > "Work" gives {"Mail", "Work"}.
std::filesystem::path nodePath(const std::filesystem::path& workspace,
                               const QTreeWidgetItem* node) {
    if (node == nullptr)
        return {};
    std::vector<std::string> components;
    for (auto* n = node; n->parent() != nullptr; n = n->parent())
        components.push_back(n->text(0).toStdString());
    std::reverse(components.begin(), components.end());
    return store::NodePath(workspace, components, kindOf(node));
}

// An empty std::function counts as "show everything".
QTreeWidgetItem* filterItems(QTreeWidget* tree,
                             const std::function<bool(const QTreeWidgetItem*)>& keep) {
    std::vector<FilterRows::Row>& rows = FilterRows::of(tree).rows();
    if (!keep)
        return applyFilter(tree, rows, true, [](std::size_t) { return true; });
    return applyFilter(tree, rows, false, [&](std::size_t i) { return keep(rows[i].node); });
}

// texts(role) is indexed like rows(), so texts[i] belongs to rows[i].
QTreeWidgetItem* filterItemsByText(QTreeWidget* tree, int role, const QStringMatcher& matcher) {
    FilterRows& rows = FilterRows::of(tree);
    const std::vector<QString>& texts = rows.texts(role);
    return applyFilter(tree, rows.rows(), false,
                       [&](std::size_t i) { return matcher.indexIn(texts[i]) >= 0; });
}

// Recursion descends only into non-item nodes; the root is a group and is never listed.
std::vector<QTreeWidgetItem*> items(const QTreeWidget* tree) {
    std::vector<QTreeWidgetItem*> out;
    for (int i = 0, n = tree->topLevelItemCount(); i < n; ++i)
        collectItems(tree->topLevelItem(i), out);
    return out;
}

// countBelow counts children, never the node itself, so the top-level roots are not counted.
int nodeCount(const QTreeWidget* tree) {
    int count = 0;
    for (int i = 0, n = tree->topLevelItemCount(); i < n; ++i)
        count += countBelow(tree->topLevelItem(i));
    return count;
}

QRect hitRect(const QTreeWidget* tree, const QTreeWidgetItem* node) {
    const QRect row = tree->visualItemRect(node);
    // Uses 16 pixels when the view has no valid icon size.
    const int iconWidth = tree->iconSize().isValid() ? tree->iconSize().width() : 16;
    const int textWidth = tree->fontMetrics().horizontalAdvance(node->text(0));
    // Icon, spacing and label, as the item delegate lays them out from the row's left edge.
    return QRect(row.left(), row.top(), iconWidth + textWidth + 12, row.height());
}

} // namespace vrx::gui::PasswordTree
