#pragma once

#include <QString>

#include <functional>
#include <limits>
#include <string>

class QTreeWidget;
class QTreeWidgetItem;

namespace vrx::store {
struct ItemFields;
}

namespace vrx::gui {

// Search as you type over a password tree: an item stays visible when the typed text occurs,
// in any letter case, in its title, user name or comments. The text searched is kept on each
// item node (built once from the records, updated by the item commands), so a keystroke reads
// no file; it goes with the node when the tree is cleared (Lock, closing a file).
namespace ItemFilter {

// Data role holding an item node's searchable text, case-folded.
inline constexpr int kSearchRole = 0x0101; // Qt::UserRole + 1

// Records what `node` (an item) is found by.
void remember(QTreeWidgetItem* node, const std::string& userName, const std::string& comments);

// Records it for up to `limit` items of `tree` that have none yet, reading their fields
// with `read` (an unreadable item is found by its title alone). True when every item has it.
bool index(QTreeWidget* tree, const std::function<store::ItemFields(const QTreeWidgetItem*)>& read,
           int limit = std::numeric_limits<int>::max());

// Shows the items of `tree` that contain `typed` and hides the others (see
// PasswordTree::filterItems). An empty text shows everything.
void apply(QTreeWidget* tree, const QString& typed);

// Expands the groups that show something (when filtering starts, so that matches are seen).
void expandShownGroups(QTreeWidget* tree);

} // namespace ItemFilter

} // namespace vrx::gui
