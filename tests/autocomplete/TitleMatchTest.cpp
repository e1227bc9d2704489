// Which stored item the select dialog opens on for a given target window title.
#include "autocomplete/TitleMatch.h"

#include <gtest/gtest.h>

namespace vrx::autocomplete {
namespace {

TEST(TitleMatch, PicksTheItemTheWindowTitleNamesBest) {
    const std::vector<std::string> titles = {"Mail",    "Example Mail", "Forum", "bank",
                                             "Banking", "GitHub",       "",      "Café"};
    struct Case {
        const char* window;
        std::optional<std::size_t> want;
    } cases[] = {
        {"Forum - Log in - Firefox", 2},
        {"Sign in - EXAMPLE MAIL", 1},            // the longer whole title is more specific
        {"Mailbox - Thunderbird", 0},             // inside a word still counts
        {"Online Banking - Firefox", 4},          // whole words beat a title inside a word
        {"Sign in to github.com", 5},             // letter case is ignored
        {"Example - sign in to your account", 1}, // no whole title: shared words count
        {"Le Café du coin", 7},                   // UTF-8 letters are part of the word
        {"Untitled - Notepad", std::nullopt},     // nothing fits
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BestTitleMatch(titles, c.window), c.want) << c.window;
}

TEST(TitleMatch, ShortWordsAloneDoNotMakeAMatchAndEqualScoresKeepTheFirst) {
    EXPECT_EQ(TitleMatchScore("My PC", "PC and me - Settings"), 0);
    EXPECT_EQ(BestTitleMatch({"Forum", "forum"}, "forum login"), std::optional<std::size_t>(0));
}

} // namespace
} // namespace vrx::autocomplete
