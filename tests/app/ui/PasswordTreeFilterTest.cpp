// The tree helper's filter remembers which rows it hid: it must stay right when nodes come
// and go between two filterings (adding, deleting and renaming while the search is typed).
#include "gui/PasswordTree.h"

#include <QStringMatcher>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace PasswordTree = vrx::gui::PasswordTree;
using vrx::store::NodeKind;
using Strings = std::vector<std::string>;

// The nodes below the root that the user can see (neither they nor a group above hidden).
Strings shown(QTreeWidget& tree) {
    // The iterator walks the tree depth-first in row order, so the result lists nodes as they
    // appear; the top-level root is skipped, and a node counts only if it and every ancestor are
    // not hidden, since a hidden group leaves its children's own flags unset.
    Strings out;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        if ((*it)->parent() == nullptr)
            continue;
        bool visible = true;
        for (auto* n = *it; n != nullptr; n = n->parent())
            visible = visible && !n->isHidden();
        if (visible)
            out.push_back((*it)->text(0).toStdString());
    }
    return out;
}

// Returns the first direct child whose text matches exactly, or nullptr.
QTreeWidgetItem* child(QTreeWidgetItem* parent, const QString& text) {
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    return nullptr;
}

TEST(PasswordTreeFilter, StaysRightWhileNodesComeAndGo) {
    QTreeWidget tree;
    QTreeWidgetItem* root = PasswordTree::fill(&tree, {});
    QTreeWidgetItem* mail = PasswordTree::insert(root, "Mail", NodeKind::Group);
    QTreeWidgetItem* deep = PasswordTree::insert(mail, "Old", NodeKind::Group);
    PasswordTree::insert(mail, "gmail", NodeKind::Item);
    PasswordTree::insert(deep, "hotmail", NodeKind::Item);
    QTreeWidgetItem* bank = PasswordTree::insert(root, "Bank", NodeKind::Group);
    PasswordTree::insert(bank, "visa", NodeKind::Item);
    tree.expandAll();

    // The predicate reads the step's text through this pointer, which is set on each call and
    // valid only while filterItems runs.
    const QString* typed = nullptr;
    const auto filter = [&](const QString& text) {
        typed = &text;
        return PasswordTree::filterItems(
            &tree, [&](const QTreeWidgetItem* item) { return item->text(0).contains(*typed); });
    };
    // Steps run in order on one shared tree, and each change is applied between two filterings,
    // which is the situation the filter's memory of hidden rows must survive; first is the text of
    // the node filterItems returns, nullptr meaning none.
    const struct {
        const char* step;
        std::function<void()> change;
        QString typed;
        Strings visible;
        const char* first;
    } steps[] = {
        {"a nested match keeps both groups", {}, "hot", {"Mail", "Old", "hotmail"}, "hotmail"},
        {"a new item that matches",
         [&] { PasswordTree::insert(bank, "hotel", NodeKind::Item); },
         "hot",
         {"Bank", "hotel", "Mail", "Old", "hotmail"},
         "hotel"},
        {"a new item that does not match, above the others",
         [&] { PasswordTree::insert(root, "Aaa", NodeKind::Group); },
         "hot",
         {"Bank", "hotel", "Mail", "Old", "hotmail"},
         "hotel"},
        {"a hidden item deleted",
         [&] { delete child(bank, "visa"); },
         "a",
         {"Mail", "gmail", "Old", "hotmail"},
         "gmail"},
        {"a shown group renamed and put back",
         [&] {
             // addChild appends, so the renamed group moves below Aaa and Bank, which is why Zmail
             // comes after them in the empty-text step.
             root->removeChild(mail);
             mail->setText(0, "Zmail");
             root->addChild(mail);
         },
         "mail",
         {"Zmail", "gmail", "Old", "hotmail"},
         "gmail"},
        {"no text shows everything, empty groups too",
         {},
         "",
         {"Aaa", "Bank", "hotel", "Zmail", "gmail", "Old", "hotmail"},
         "hotel"},
        {"nothing matches", {}, "zzz", {}, nullptr},
        {"refilled", [&] { root = PasswordTree::fill(&tree, {}); }, "", {}, nullptr},
    };
    for (const auto& s : steps) {
        if (s.change)
            s.change();
        // No text passes an empty predicate instead of the lambda, and every node, empty groups
        // included, is expected to show.
        QTreeWidgetItem* first =
            s.typed.isEmpty() ? PasswordTree::filterItems(&tree, {}) : filter(s.typed);
        EXPECT_EQ(shown(tree), s.visible) << s.step;
        // The returned node is compared by its text, with "" standing for no node.
        EXPECT_EQ(first ? first->text(0).toStdString() : "", s.first ? s.first : "") << s.step;
    }
}

// The texts searched are kept between keystrokes: a node whose text changes in place (no row
// added or removed) must be found by its new text.
TEST(PasswordTreeFilter, ByTextFollowsTextsChangedInPlace) {
    // An arbitrary user role that holds the text to search; a node without it is matched on its
    // title folded to lower case.
    constexpr int kRole = Qt::UserRole + 7;
    QTreeWidget tree;
    QTreeWidgetItem* root = PasswordTree::fill(&tree, {});
    QTreeWidgetItem* group = PasswordTree::insert(root, "G", NodeKind::Group);
    QTreeWidgetItem* alpha = PasswordTree::insert(group, "Alpha", NodeKind::Item);
    QTreeWidgetItem* beta = PasswordTree::insert(group, "Beta", NodeKind::Item);
    // Only Alpha gets role text, so Beta is found through its title until the fourth step gives it
    // role text too.
    alpha->setData(0, kRole, QString("alpha\nanna"));

    const struct {
        const char* step;
        std::function<void()> change;
        QString typed;
        Strings visible;
    } steps[] = {
        {"the text under the role", {}, "anna", {"G", "Alpha"}},
        {"the folded title without one", {}, "beta", {"G", "Beta"}},
        {"a title changed", [&] { beta->setText(0, "Delta"); }, "delta", {"G", "Delta"}},
        {"a text given",
         [&] { beta->setData(0, kRole, QString("delta\nbob")); },
         "bob",
         {"G", "Delta"}},
        {"a text changed",
         [&] { alpha->setData(0, kRole, QString("alpha\nbob")); },
         "bob",
         {"G", "Alpha", "Delta"}},
    };
    for (const auto& s : steps) {
        if (s.change)
            s.change();
        // The matcher is built from the typed text each time; typed texts are lower case because
        // the role texts and folded titles they must match are.
        PasswordTree::filterItemsByText(&tree, kRole, QStringMatcher(s.typed));
        EXPECT_EQ(shown(tree), s.visible) << s.step;
    }
}

} // namespace
