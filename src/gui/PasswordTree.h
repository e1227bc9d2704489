#pragma once

#include "store/NodePath.h"

#include <QIcon>
#include <QRect>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QStringMatcher;
class QTreeWidget;
class QTreeWidgetItem;

namespace vrx::gui {

// The one shape of every tree of a password file (main window and select dialog): the root
// "My Passwords: ", a group node per directory and an item node per item file, the node's
// kind in a data role, the sibling order of the Workspace scan and the same icons.
namespace PasswordTree {

// Data role holding the node's store::NodeKind as an int.
inline constexpr int kKindRole = 0x0100; // Qt::UserRole

store::NodeKind kindOf(const QTreeWidgetItem* node);
bool isItem(const QTreeWidgetItem* node);
QIcon icon(store::NodeKind kind, bool isRoot);

// Clears `tree` and fills it from the Workspace at `workspace` (only the root when it is
// empty), in the order the scan delivers: linear in the number of nodes. Returns the root,
// expanded.
QTreeWidgetItem* fill(QTreeWidget* tree, const std::filesystem::path& workspace);

// Clears `tree` and fills it with a copy of the nodes of `source`, a tree that shows the same
// Workspace already (texts, kinds, icons; not what is hidden or expanded there): no disk
// access and no text conversion per node. Returns the root, expanded; null (and `tree` left
// empty) when `source` has no root.
QTreeWidgetItem* copy(QTreeWidget* tree, const QTreeWidget* source);

// Where a node of that text and kind goes among `parent`'s children.
int position(const QTreeWidgetItem* parent, const std::string& text, store::NodeKind kind);

// Inserts one node at its place among `parent`'s children.
QTreeWidgetItem* insert(QTreeWidgetItem* parent, const std::string& text, store::NodeKind kind);

// The file or directory behind `node` (an item's file in whatever letter case it has on
// disk); empty for no node.
std::filesystem::path nodePath(const std::filesystem::path& workspace, const QTreeWidgetItem* node);

// Shows the item rows that `keep` accepts and hides the others; a group stays visible while
// something below it does, the root always; an empty `keep` shows every node. Only rows whose
// state changes are touched, so a keystroke of filtering costs one pass over the rows and no
// rebuild. The rows below the root are hidden by this function alone (it remembers what it
// hid until the tree's rows change). Returns the first visible item in tree order (null when
// none).
QTreeWidgetItem* filterItems(QTreeWidget* tree,
                             const std::function<bool(const QTreeWidgetItem* item)>& keep);

// As filterItems, keeping the items whose text under the data role `role` holds what
// `matcher` looks for; an item with no text there is matched by its case-folded title. The
// texts are read once and kept until the rows or any node's data change, so that a keystroke
// reads no node.
QTreeWidgetItem* filterItemsByText(QTreeWidget* tree, int role, const QStringMatcher& matcher);

// The item nodes in tree order (depth first, pre-order).
std::vector<QTreeWidgetItem*> items(const QTreeWidget* tree);

// Number of nodes below the root, at every depth.
int nodeCount(const QTreeWidget* tree);

// Where a click counts on a node: its icon and label, not the blank rest of the row.
QRect hitRect(const QTreeWidget* tree, const QTreeWidgetItem* node);

} // namespace PasswordTree

} // namespace vrx::gui
