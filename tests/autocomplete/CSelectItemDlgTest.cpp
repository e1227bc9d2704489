#include "gui/CSelectItemDlg.h"
#include "../app/QtTestApp.h"
#include "gui/PasswordTree.h"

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
    fs::path ws;
    std::vector<std::pair<fs::path, std::string>> loads;
    std::vector<std::string> accepted;
    bool acceptAnswer = true;

    void SetUp() override {
        vrx::test::qtApp();
        char tmpl[] = "/tmp/vrx-select-XXXXXX";
        ws = ::mkdtemp(tmpl);
        fs::create_directories(ws / "Mail" / "Old");
        // "bank.ITM": written where letter case is ignored; it is an item all the same.
        for (const char* f : {"Mail/gmail.itm", "bank.ITM", "user.usr", "Mail/tmp.tmp"})
            std::ofstream(ws / f) << "x";
    }
    void TearDown() override { fs::remove_all(ws); }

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

    static QTreeWidgetItem* find(QTreeWidget* tree, const QString& text) {
        auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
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
    EXPECT_EQ(top, (QStringList{"bank", "Mail"}));
    auto* mail = find(dlg.tree(), "Mail");
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->childCount(), 2); // "gmail" and "Old"
    EXPECT_TRUE(dlg.sequenceEdit()->text().isEmpty());
}

TEST_F(CSelectItemDlgTest, ClickOnAnItemLoadsItsFileAndShowsTheSequence) {
    CSelectItemDlg dlg(request());
    dlg.show();
    find(dlg.tree(), "Mail")->setExpanded(true);
    clickLabel(dlg, find(dlg.tree(), "gmail"));
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].first, ws / "Mail" / "gmail.itm");
    EXPECT_EQ(loads[0].second, "gmail");
    EXPECT_EQ(dlg.sequenceEdit()->text(), QStringLiteral("<UserName><TAB>gmail"));

    clickLabel(dlg, find(dlg.tree(), "bank"));
    ASSERT_EQ(loads.size(), 2u);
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
    EXPECT_EQ(accepted.size(), 2u); // Exit checks nothing
}
