// Search as you type above the main tree: which items stay visible for a typed text, that the
// item commands keep it in step, and that the Search button keeps its whole-title meaning.
#include "DailyUseFixture.h"

#include "store/FindItem.h"

#include <QLineEdit>
#include <QTreeWidget>

namespace vrx::app::testing {
namespace {

using Strings = std::vector<std::string>;

class SearchAsYouType : public DailyUse {
protected:
    void SetUp() override {
        DailyUse::SetUp();
        addGroup("Mail");
        addItem("gmail", "anna@example.org", "pw1", "personal");
        addItem("Work mail", "a.k", "pw2", "office\nRoom 12");
        addGroup("Bank");
        addItem("Visa", "4111", "pw3", "Ünïcode note");
    }
    // The items a user can reach, as "Group/Title": neither they nor a group above is hidden.
    Strings visible() {
        Strings out;
        for (QTreeWidgetItemIterator it(w().tree()); *it; ++it) {
            QTreeWidgetItem* n = *it;
            if (n->parent() == nullptr || n->parent()->parent() == nullptr)
                continue; // the root and the groups
            bool shown = true;
            for (auto* p = n; p != nullptr; p = p->parent())
                shown = shown && !p->isHidden();
            if (shown)
                out.push_back(n->parent()->text(0).toStdString() + "/" + n->text(0).toStdString());
        }
        return out;
    }
    void type(const QString& text) { w().searchField()->setText(text); }
};

TEST_F(SearchAsYouType, SubstringInAnyCaseOverTitlesUserNamesAndComments) {
    const struct {
        QString typed;
        Strings shown;
    } cases[] = {
        {"MAIL", {"Mail/gmail", "Mail/Work mail"}}, // titles, any case
        {"example.ORG", {"Mail/gmail"}},            // a user name
        {"room 1", {"Mail/Work mail"}},             // a comment's second line
        {"ÜNÏ", {"Bank/Visa"}},                     // beyond ASCII
        {"zzz", {}},
        {"bank", {}}, // a group's name alone finds nothing
        {"l\nr", {}}, // no match across two fields
        {"", {"Bank/Visa", "Mail/gmail", "Mail/Work mail"}},
    };
    for (const auto& c : cases) {
        type(c.typed);
        EXPECT_EQ(visible(), c.shown) << c.typed.toStdString();
    }
    // Groups with a match open so that it can be seen.
    node({"Mail"})->setExpanded(false);
    type("gma");
    EXPECT_TRUE(node({"Mail"})->isExpanded());
    EXPECT_TRUE(node({"Bank"})->isHidden());
}

TEST_F(SearchAsYouType, ItemCommandsKeepTheSearchInStep) {
    type("secret-word");
    EXPECT_EQ(visible(), Strings{});
    // A new item is found by its comments at once, without reading the file again.
    w().selectNode(node({"Bank"}));
    addItem("Amex", "x", "pw", "secret-word");
    type("secret-wor");
    EXPECT_EQ(visible(), Strings{"Bank/Amex"});

    // Changing the user name changes what the item is found by.
    w().selectNode(node({"Mail", "gmail"}));
    q().add(ScriptedQuestions::Item{{[](ItemFields& f) { f.userName = "secret-word@x"; }}});
    w().modifyItem();
    type("secret-word");
    EXPECT_EQ(visible(), (Strings{"Bank/Amex", "Mail/gmail"}));

    q().add(ScriptedQuestions::Confirm{true});
    w().selectNode(node({"Bank", "Amex"}));
    w().deleteSelected();
    type("secret-wor");
    EXPECT_EQ(visible(), Strings{"Mail/gmail"});
}

TEST_F(SearchAsYouType, SearchButtonStillWantsTheWholeTitle) {
    type("gmai");
    w().findItem("gmai");
    EXPECT_EQ(q().messageTexts(), Strings{store::kFindNotFoundMessage});
    w().findItem("GMAIL");
    EXPECT_EQ(selectedText(), "gmail");
}

} // namespace
} // namespace vrx::app::testing
