/*
 * Tests the dialog that picks a password item for auto-complete. It builds a tree of groups and
 * items from a Workspace directory, or copies the main window's tree when that tree has nodes.
 * Choosing an item by click, arrow key, search or target window title calls the request's load
 * callback with the item's file and title, and shows the returned sequence. Choosing a group or
 * empty space clears the box. Auto Complete hands the sequence to the accept callback and closes
 * only on true; Exit rejects without asking. The fixture records every call to both callbacks.
 */
#include "gui/CSelectItemDlg.h"
#include "../app/QtTestApp.h"
#include "gui/PasswordTree.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using vrx::autocomplete::CSelectItemDlg;
using vrx::autocomplete::SelectItemRequest;

namespace {

// A Workspace with a group holding an item and a subgroup, an item at the top and the
// account record, which is no node.
class CSelectItemDlgTest : public ::testing::Test {
protected:
    // Temporary Workspace, made fresh for each test and removed in TearDown.
    fs::path ws;
    // One entry per call to the load callback: item file and title, in call order.
    std::vector<std::pair<fs::path, std::string>> loads;
    // Each sequence passed to the accept callback, in order.
    std::vector<std::string> accepted;
    // Value the accept callback returns; tests flip it to make the dialog refuse or allow closing.
    bool acceptAnswer = true;

    void SetUp() override {
        vrx::test::qtApp();
        // mkdtemp replaces the X's in place, so the buffer must be a writable array, not a
        // literal.
        char tmpl[] = "/tmp/vrx-select-XXXXXX";
        ws = ::mkdtemp(tmpl);
        fs::create_directories(ws / "Mail" / "Old");
        // "bank.ITM": written where letter case is ignored; it is an item all the same.
        for (const char* f : {"Mail/gmail.itm", "bank.ITM", "user.usr", "Mail/tmp.tmp"})
            std::ofstream(ws / f) << "x";
    }
    void TearDown() override { fs::remove_all(ws); }

    // The load callback returns "<UserName><TAB>" followed by the title, so the box text shows
    // which item was loaded last; for example, gmail gives "<UserName><TAB>gmail".
    SelectItemRequest request() {
        SelectItemRequest r;
        r.workspace = ws;
        r.load = [this](const fs::path& file, const std::string& title) {
            loads.emplace_back(file, title);
            return "<UserName><TAB>" + title;
        };
        r.accept = [this](const std::string& seq) {
            accepted.push_back(seq);
            return acceptAnswer;
        };
        return r;
    }

    // Exact text match anywhere in the tree; returns the first hit, or null when nothing matches.
    static QTreeWidgetItem* find(QTreeWidget* tree, const QString& text) {
        auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    // The node is scrolled into view first, so the centre of its label's hit rectangle lies in the
    // viewport when it is clicked.
    static void clickLabel(CSelectItemDlg& dlg, QTreeWidgetItem* node) {
        dlg.tree()->scrollToItem(node);
        dlg.treeClick(vrx::gui::PasswordTree::hitRect(dlg.tree(), node).center());
    }
};

} // namespace

TEST_F(CSelectItemDlgTest, ShowsGroupsAndItemsOfTheWorkspaceBelowTheExpandedRoot) {
    CSelectItemDlg dlg(request());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Select a Password Item"));
    ASSERT_EQ(dlg.tree()->topLevelItemCount(), 1);
    auto* root = dlg.tree()->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("My Passwords: "));
    EXPECT_TRUE(root->isExpanded());
    QStringList top;
    for (int i = 0; i < root->childCount(); ++i)
        top << root->child(i)->text(0);
    // bank comes before Mail, which plain byte order would reverse, and user.usr and tmp.tmp give
    // no node.
    EXPECT_EQ(top, (QStringList{"bank", "Mail"}));
    auto* mail = find(dlg.tree(), "Mail");
    ASSERT_NE(mail, nullptr);
    // Mail's tmp.tmp is not listed, so only its item and its subgroup count.
    EXPECT_EQ(mail->childCount(), 2); // "gmail" and "Old"
    EXPECT_TRUE(dlg.sequenceEdit()->text().isEmpty());
}

// Opened over the main window, the dialog copies its tree: every node, whatever the main
// window's search hides or has collapsed, and each item still loads its own file.
TEST_F(CSelectItemDlgTest, CopiesTheMainWindowsTreeWithoutItsSearchOrCollapsedGroups) {
    // The main window's tree is filled from disk, then every node is hidden by the filter and all
    // groups collapsed before the dialog copies it.
    QTreeWidget shown;
    vrx::gui::PasswordTree::fill(&shown, ws);
    vrx::gui::PasswordTree::filterItems(&shown, [](const QTreeWidgetItem*) { return false; });
    shown.collapseAll();
    std::filesystem::remove(ws / "bank.ITM"); // what the window shows counts, not a re-read

    CSelectItemDlg dlg(request(), nullptr, &shown);
    dlg.show();
    auto* root = dlg.tree()->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->isExpanded());
    QStringList top;
    for (int i = 0; i < root->childCount(); ++i)
        top << root->child(i)->text(0) + (root->child(i)->isHidden() ? " hidden" : "");
    // bank is still listed though its file is gone, and no copied node is hidden, so neither the
    // filter nor the deletion carried over.
    EXPECT_EQ(top, (QStringList{"bank", "Mail"}));
    find(dlg.tree(), "Mail")->setExpanded(true);
    clickLabel(dlg, find(dlg.tree(), "gmail"));
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].first, ws / "Mail" / "gmail.itm");

    // An empty main tree (locked): the Workspace is read.
    QTreeWidget empty;
    // With no nodes to copy, the dialog reads the Workspace, where only Mail is left after the
    // deletion above.
    CSelectItemDlg fresh(request(), nullptr, &empty);
    EXPECT_EQ(fresh.tree()->topLevelItem(0)->childCount(), 1); // "Mail"
}

TEST_F(CSelectItemDlgTest, ClickOnAnItemLoadsItsFileAndShowsTheSequence) {
    CSelectItemDlg dlg(request());
    dlg.show();
    find(dlg.tree(), "Mail")->setExpanded(true);
    clickLabel(dlg, find(dlg.tree(), "gmail"));
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].first, ws / "Mail" / "gmail.itm");
    // The title given to load is the file name without its suffix.
    EXPECT_EQ(loads[0].second, "gmail");
    EXPECT_EQ(dlg.sequenceEdit()->text(), QStringLiteral("<UserName><TAB>gmail"));

    clickLabel(dlg, find(dlg.tree(), "bank"));
    ASSERT_EQ(loads.size(), 2u);
    // The path keeps the upper-case suffix as it is on disk.
    EXPECT_EQ(loads[1].first, ws / "bank.ITM");
}

TEST_F(CSelectItemDlgTest, ClickOnAGroupOrBesideTheLabelEmptiesTheBoxAndLoadsNothing) {
    CSelectItemDlg dlg(request());
    dlg.resize(600, 420);
    dlg.show();
    auto* bank = find(dlg.tree(), "bank");
    struct Case {
        const char* what;
        QPoint pos;
    } cases[] = {
        {"group", vrx::gui::PasswordTree::hitRect(dlg.tree(), find(dlg.tree(), "Mail")).center()},
        {"root", vrx::gui::PasswordTree::hitRect(dlg.tree(), dlg.tree()->topLevelItem(0)).center()},
        {"right of the label",
         QPoint(vrx::gui::PasswordTree::hitRect(dlg.tree(), bank).right() + 40,
                vrx::gui::PasswordTree::hitRect(dlg.tree(), bank).center().y())},
        {"below the last node", QPoint(10, dlg.tree()->viewport()->height() - 3)},
    };
    for (const auto& c : cases) {
        // The box is filled before each click, so an empty box afterwards proves the click cleared
        // it.
        dlg.sequenceEdit()->setText(QStringLiteral("<Password>"));
        dlg.treeClick(c.pos);
        EXPECT_TRUE(dlg.sequenceEdit()->text().isEmpty()) << c.what;
    }
    EXPECT_TRUE(loads.empty());
}

TEST_F(CSelectItemDlgTest, AutoCompleteClosesOnlyWhenTheSequenceIsAccepted) {
    CSelectItemDlg dlg(request());
    dlg.sequenceEdit()->setText(QStringLiteral("<Enter>"));
    acceptAnswer = false;
    // exec runs a modal loop, so the clicks are queued to run inside it; the first is refused
    // because acceptAnswer is false, and the second closes with Accepted.
    QTimer::singleShot(0, &dlg, [&] {
        dlg.autoCompleteButton()->click(); // refused: stays open
        EXPECT_TRUE(dlg.isVisible());
        acceptAnswer = true;
        dlg.sequenceEdit()->setText(QStringLiteral("<TAB>"));
        dlg.autoCompleteButton()->click();
    });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(accepted, (std::vector<std::string>{"<Enter>", "<TAB>"}));

    CSelectItemDlg again(request());
    QTimer::singleShot(0, &again, [&] { again.exitButton()->click(); });
    EXPECT_EQ(again.exec(), QDialog::Rejected);
    // Exit rejected the dialog without calling accept, so the count stays at the two from before.
    EXPECT_EQ(accepted.size(), 2u); // Exit checks nothing
}

namespace {

// Press and release are sent straight to the widget and handled before sendEvent returns, so
// checks can follow at once.
void press(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &up);
}

// Lists only items, not groups, that are not hidden, in tree order.
QStringList visibleItems(QTreeWidget* tree) {
    QStringList out;
    for (auto* item : vrx::gui::PasswordTree::items(tree))
        if (!item->isHidden())
            out << item->text(0);
    return out;
}

} // namespace

TEST_F(CSelectItemDlgTest, ArrowKeysLoadEachItemTheyReachAndEmptyTheBoxOnGroups) {
    CSelectItemDlg dlg(request());
    dlg.show();
    EXPECT_TRUE(find(dlg.tree(), "Mail")->isExpanded()); // a small tree opens fully expanded
    dlg.tree()->setFocus();
    dlg.tree()->setCurrentItem(dlg.tree()->topLevelItem(0));
    const struct {
        const char* reached;
        const char* box;
    } steps[] = {{"bank", "<UserName><TAB>bank"}, {"Mail", ""}, {"gmail", "<UserName><TAB>gmail"}};
    for (const auto& step : steps) {
        press(dlg.tree(), Qt::Key_Down);
        ASSERT_NE(dlg.tree()->currentItem(), nullptr);
        EXPECT_EQ(dlg.tree()->currentItem()->text(0), QString(step.reached));
        EXPECT_EQ(dlg.sequenceEdit()->text(), QString(step.box)) << step.reached;
    }
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1].first, ws / "Mail" / "gmail.itm");
}

TEST_F(CSelectItemDlgTest, OpensOnTheItemThatFitsTheTargetWindowOrOnNothing) {
    struct Case {
        const char* window;
        const char* selected; // nullptr: nothing selected, nothing loaded
    } cases[] = {{"Inbox - Gmail - Firefox", "gmail"},
                 {"Online BANK of Example", "bank"},
                 {"Untitled - Notepad", nullptr}};
    for (const auto& c : cases) {
        loads.clear();
        auto r = request();
        r.targetTitle = c.window;
        CSelectItemDlg dlg(r);
        if (c.selected == nullptr) {
            EXPECT_TRUE(loads.empty()) << c.window;
            EXPECT_TRUE(dlg.sequenceEdit()->text().isEmpty()) << c.window;
            continue;
        }
        ASSERT_NE(dlg.tree()->currentItem(), nullptr) << c.window;
        EXPECT_EQ(dlg.tree()->currentItem()->text(0), QString(c.selected));
        EXPECT_TRUE(dlg.tree()->currentItem()->isSelected());
        ASSERT_EQ(loads.size(), 1u) << c.window;
        EXPECT_EQ(loads[0].second, c.selected);
        EXPECT_EQ(dlg.sequenceEdit()->text(), "<UserName><TAB>" + QString(c.selected));
        EXPECT_EQ(dlg.sequenceEdit()->cursorPosition(), 0); // the start of the sequence shows
    }
}

TEST_F(CSelectItemDlgTest, SearchNarrowsTheTreeToMatchingTitlesAndLoadsTheFirstMatch) {
    CSelectItemDlg dlg(request());
    dlg.show();
    auto* old = find(dlg.tree(), "Old");
    struct Case {
        const char* typed;
        QStringList visible;
        const char* box;
    } cases[] = {
        {"GMA", {"gmail"}, "<UserName><TAB>gmail"},
        {"n", {"bank"}, "<UserName><TAB>bank"},
        {"  ank ", {"bank"}, "<UserName><TAB>bank"}, // blanks around are ignored
        {"zz", {}, ""},
    };
    for (const auto& c : cases) {
        dlg.searchEdit()->setText(c.typed);
        EXPECT_EQ(visibleItems(dlg.tree()), c.visible) << c.typed;
        EXPECT_EQ(dlg.sequenceEdit()->text(), QString(c.box)) << c.typed;
        EXPECT_TRUE(old->isHidden()) << c.typed; // a group with no match goes too
        EXPECT_FALSE(dlg.tree()->topLevelItem(0)->isHidden());
    }
    // The item chosen stays while it still matches.
    dlg.searchEdit()->setText("a");
    auto* gmail = find(dlg.tree(), "gmail");
    dlg.tree()->setCurrentItem(gmail);
    dlg.searchEdit()->setText("ai");
    EXPECT_EQ(dlg.tree()->currentItem(), gmail);

    dlg.searchEdit()->clear();
    EXPECT_EQ(visibleItems(dlg.tree()), (QStringList{"bank", "gmail"}));
    EXPECT_FALSE(old->isHidden());
}

TEST_F(CSelectItemDlgTest, KeyboardOnlyTypeInTheSearchMoveWithArrowsAndEnter) {
    // Three more top-level items named shop0 to shop2, so the search has several matches to move
    // through.
    for (int i = 0; i < 3; ++i)
        std::ofstream(ws / ("shop" + std::to_string(i) + ".itm")) << "x";
    CSelectItemDlg dlg(request());
    QTimer::singleShot(0, &dlg, [&] {
        EXPECT_EQ(dlg.focusWidget(), dlg.searchEdit());
        // Each character is sent as a key press to the search field, which has the focus when the
        // dialog opens.
        for (QChar c : QStringLiteral("SHOP"))
            press(dlg.searchEdit(), c.toUpper().unicode(), c);
        EXPECT_EQ(dlg.searchEdit()->text(), QStringLiteral("SHOP"));
        EXPECT_EQ(dlg.sequenceEdit()->text(), QStringLiteral("<UserName><TAB>shop0"));
        // Down moves the tree from the first match to shop1 and loads it while the typing focus
        // stays in the search field; Return then accepts shop1's sequence.
        press(dlg.searchEdit(), Qt::Key_Down); // moves in the tree, the field keeps the focus
        EXPECT_EQ(dlg.sequenceEdit()->text(), QStringLiteral("<UserName><TAB>shop1"));
        EXPECT_EQ(dlg.focusWidget(), dlg.searchEdit());
        press(dlg.searchEdit(), Qt::Key_Return);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(accepted, (std::vector<std::string>{"<UserName><TAB>shop1"}));
}

TEST_F(CSelectItemDlgTest, ALargeTreeOpensWithGroupsClosedUntilTheSearchNarrowsIt) {
    fs::create_directories(ws / "Many");
    // The loop writes kExpandAllUpTo + 1 items, one more than the limit, so groups open closed;
    // only the root is expanded.
    for (int i = 0; i <= CSelectItemDlg::kExpandAllUpTo; ++i)
        std::ofstream(ws / "Many" / ("site" + std::to_string(i) + ".itm")) << "x";
    CSelectItemDlg dlg(request());
    auto* many = find(dlg.tree(), "Many");
    ASSERT_NE(many, nullptr);
    EXPECT_TRUE(dlg.tree()->topLevelItem(0)->isExpanded());
    EXPECT_FALSE(many->isExpanded());
    dlg.searchEdit()->setText("site12");
    EXPECT_TRUE(many->isExpanded());
    // Eleven matches need files up to site129, so this count holds only while the limit is at
    // least 129.
    EXPECT_EQ(visibleItems(dlg.tree()).size(), 11); // site12 and site120..site129
}
