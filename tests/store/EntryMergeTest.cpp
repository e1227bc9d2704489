/*
 * Table-driven tests of mergeEntries, a three-way merge of entry maps (base, theirs, ours) that
 * returns merged entries and a report. Two hooks make the conflict handling visible: one retitles
 * a conflict copy, the other merges the account record. Each case gives the expected map and
 * pieces of report text that must appear in order. A second test checks how names are chosen for
 * conflict copies when the plain name is taken or the title would be too long.
 */
#include "store/EntryMerge.h"

#include <gtest/gtest.h>

using namespace vrx::store;

namespace {

// Fake hooks whose output shows what was done. Retitling appends "|title=<new title>", and the
// account merge joins base, theirs and ours with '+' and reports Password as changed on both
// sides.
MergeHooks hooks() {
    MergeHooks h;
    h.retitleItem = [](const std::string& data, const std::string& title) {
        return data + "|title=" + title;
    };
    h.mergeAccount = [](const std::string& b, const std::string& t, const std::string& o,
                        std::vector<std::string>& both) {
        both.push_back("Password");
        return b + "+" + t + "+" + o;
    };
    return h;
}

// One merge scenario: the inputs, the expected merged map, and report fragments that must appear
// in this order.
struct Case {
    const char* what;
    EntryMap base, theirs, ours;
    EntryMap merged;
    std::vector<std::string> said; // pieces the report must hold, in this order of lines
};

// An account record, a group Web marked by tmp.tmp with one item in it, and a top-level item.
const EntryMap kBase = {
    {"user.usr", "u0"}, {"Web/tmp.tmp", ""}, {"Web/Mail.itm", "m0"}, {"Bank.itm", "b0"}};

// Applies changes to a copy of m: a null value removes the name, any other value sets it.
EntryMap with(EntryMap m, const std::vector<std::pair<std::string, const char*>>& changes) {
    for (const auto& [name, data] : changes) {
        if (data)
            m[name] = data;
        else
            m.erase(name);
    }
    return m;
}

TEST(EntryMerge, TakesEachSidesChangesAndKeepsBothWhereTheyCollide) {
    const Case cases[] = {
        {"nothing changed elsewhere",
         kBase,
         kBase,
         with(kBase, {{"Web/New.itm", "n"}}),
         with(kBase, {{"Web/New.itm", "n"}}),
         {}},
        {"one item added on each side",
         kBase,
         with(kBase, {{"Theirs.itm", "t"}}),
         with(kBase, {{"Ours.itm", "o"}}),
         with(kBase, {{"Theirs.itm", "t"}, {"Ours.itm", "o"}}),
         {"added Theirs"}},
        {"changed and removed elsewhere",
         kBase,
         with(kBase, {{"Web/Mail.itm", "m1"}, {"Bank.itm", nullptr}}),
         kBase,
         with(kBase, {{"Web/Mail.itm", "m1"}, {"Bank.itm", nullptr}}),
         {"removed Bank", "changed Web/Mail"}},
        {"the same change on both sides",
         kBase,
         with(kBase, {{"Bank.itm", "b1"}}),
         with(kBase, {{"Bank.itm", "b1"}}),
         with(kBase, {{"Bank.itm", "b1"}}),
         {}},
        {"both changed one item",
         kBase,
         with(kBase, {{"Web/Mail.itm", "theirs"}}),
         with(kBase, {{"Web/Mail.itm", "ours"}}),
         with(kBase,
              {{"Web/Mail.itm", "ours"},
               {"Web/Mail (changed elsewhere).itm", "theirs|title=Mail (changed elsewhere)"}}),
         {"Web/Mail was changed here and elsewhere", "Web/Mail (changed elsewhere)"}},
        {"both added one title",
         kBase,
         with(kBase, {{"New.itm", "t"}}),
         with(kBase, {{"New.itm", "o"}}),
         with(kBase, {{"New.itm", "o"},
                      {"New (changed elsewhere).itm", "t|title=New (changed "
                                                      "elsewhere)"}}),
         {"New (changed elsewhere)"}},
        {"removed here, changed elsewhere",
         kBase,
         with(kBase, {{"Bank.itm", "b1"}}),
         with(kBase, {{"Bank.itm", nullptr}}),
         with(kBase, {{"Bank.itm", "b1"}}),
         {"Bank was removed here but changed elsewhere"}},
        {"removed elsewhere, changed here",
         kBase,
         with(kBase, {{"Bank.itm", nullptr}}),
         with(kBase, {{"Bank.itm", "b1"}}),
         with(kBase, {{"Bank.itm", "b1"}}),
         {"Bank was removed elsewhere but changed here"}},
        {"a group renamed elsewhere keeps an item added here",
         kBase,
         {{"user.usr", "u0"}, {"Net/tmp.tmp", ""}, {"Net/Mail.itm", "m0"}, {"Bank.itm", "b0"}},
         with(kBase, {{"Web/Added.itm", "a"}}),
         {{"user.usr", "u0"},
          {"Net/tmp.tmp", ""},
          {"Net/Mail.itm", "m0"},
          {"Bank.itm", "b0"},
          {"Web/Added.itm", "a"}},
         {"added Net/Mail", "removed Web/Mail"}},
        {"titles differing in case only stay apart",
         kBase,
         with(kBase, {{"Web/mail2.itm", "t"}}),
         with(kBase, {{"Web/MAIL2.itm", "o"}}),
         with(kBase, {{"Web/MAIL2.itm", "o"},
                      {"Web/MAIL2 (changed elsewhere).itm", "t|title=MAIL2 (changed elsewhere)"}}),
         {"MAIL2 (changed elsewhere)"}},
        {"a group spelled in another case is one group",
         kBase,
         with(kBase, {{"WEB/Other.itm", "x"}}),
         kBase,
         with(kBase, {{"Web/Other.itm", "x"}}),
         {"added WEB/Other"}},
        {"the account record is merged key by key",
         kBase,
         with(kBase, {{"user.usr", "u1"}}),
         with(kBase, {{"user.usr", "u2"}}),
         with(kBase, {{"user.usr", "u0+u1+u2"}}),
         {"account record", "Password"}},
    };
    for (const auto& c : cases) {
        // Labels any failure with the case's description.
        SCOPED_TRACE(c.what);
        const auto r = mergeEntries(c.base, c.theirs, c.ours, hooks());
        EXPECT_EQ(r.entries, c.merged);
        const auto text = r.report.text();
        // Each search starts where the previous fragment was found, so the fragments must appear
        // in the listed order.
        std::size_t at = 0;
        for (const auto& piece : c.said) {
            at = text.find(piece, at);
            ASSERT_NE(at, std::string::npos) << "'" << piece << "' missing from: " << text;
        }
        // The report is empty exactly when the case expects no fragments.
        EXPECT_EQ(text.empty(), c.said.empty()) << text;
    }
}

// "A (changed elsewhere)" already exists in theirs, so the new copy takes suffix 2. The
// 125-character title plus the 20-character " (changed elsewhere)" would come to 145, so the title
// is cut to 107 characters, giving 127.
TEST(EntryMerge, ConflictCopiesGetFreeNamesThatFitTheTitleLimit) {
    const std::string longTitle(125, 'x');
    const EntryMap base = {{"A.itm", "0"}, {longTitle + ".itm", "0"}};
    EntryMap theirs = {
        {"A.itm", "t"}, {"A (changed elsewhere).itm", "older copy"}, {longTitle + ".itm", "t"}};
    EntryMap ours = {{"A.itm", "o"}, {longTitle + ".itm", "o"}};
    const auto r = mergeEntries(base, theirs, ours, hooks());
    EXPECT_EQ(r.entries.at("A (changed elsewhere).itm"), "older copy");
    EXPECT_EQ(r.entries.at("A (changed elsewhere 2).itm"), "t|title=A (changed elsewhere 2)");
    const std::string cut = longTitle.substr(0, 127 - 20) + " (changed elsewhere)";
    ASSERT_EQ(cut.size(), 127u);
    EXPECT_EQ(r.entries.at(cut + ".itm"), "t|title=" + cut);
}

} // namespace
