/*
 * Drives CWindowFinder over a RecordingPlatform whose windows the tests add and remove. A finder
 * takes its title, class and child-text filters, plus the exact, find-all and case options, when
 * it is built, and collects matches at that point. Search collects again from the current windows,
 * and Activate works through the matches the finder holds.
 */
#include "autocomplete/WindowFinder.h"
#include "support/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace vrx::autocomplete;
using vrx::platform::RecordingPlatform;
using vrx::platform::WindowHandle;

namespace {

struct FindCase {
    std::string what;
    std::string title, className, childText;
    bool exact, findAll, caseSensitive;
    std::vector<WindowHandle> matches;
};

TEST(WindowFinder, MatchesTitleClassAndChildText) {
    RecordingPlatform desk;
    // Window 1 has an empty title, window 4 an empty class and window 3 no child windows. With
    // find-all off, only the first match in creation order is kept.
    desk.addWindow(1, "", "Blank");
    desk.addWindow(2, "Mail - Inbox", "Mail", {"", "User name:", "Password:"});
    desk.addWindow(3, "mail - inbox", "MAIL");
    desk.addWindow(4, "Mail - Inbox", "", {"Account"});
    desk.addWindow(5, "\xC3\x89t\xC3\xA9 Notes", "Notes"); // "Été Notes"
    // Titles match whole or by containment, classes only whole, and child text by containment in
    // any child. Case folding covers letters beyond ASCII, as the É in window 5 shows. A filter
    // left empty places no limit, and all given filters must hold together.
    const FindCase cases[] = {
        {"no filter: every window", "", "", "", false, true, false, {1, 2, 3, 4, 5}},
        {"no filter, first only", "", "", "", false, false, false, {1}},
        {"exact with case", "Mail - Inbox", "", "", true, true, true, {2, 4}},
        {"exact without case", "MAIL - INBOX", "", "", true, true, false, {2, 3, 4}},
        {"contained with case", "Inbox", "", "", false, true, true, {2, 4}},
        {"contained without case", "INBOX", "", "", false, true, false, {2, 3, 4}},
        {"first match only", "Inbox", "", "", false, false, true, {2}},
        {"exact is not contained", "Mail", "", "", true, true, true, {}},
        {"non-ASCII without case", "\xC3\xA9t\xC3\xA9", "", "", false, true, false, {5}},
        {"non-ASCII with case", "\xC3\xA9t\xC3\xA9", "", "", false, true, true, {}},
        {"class with case", "", "Mail", "", false, true, true, {2}},
        {"class without case", "", "mail", "", false, true, false, {2, 3}},
        {"class must be equal", "", "Mai", "", false, true, false, {}},
        {"empty class never matches", "Inbox", "Mail", "", false, true, false, {2, 3}},
        {"child text", "", "", "Password", false, true, true, {2}},
        {"child text without case", "", "", "password", false, true, false, {2}},
        {"child text with case", "", "", "password", false, true, true, {}},
        {"all filters", "inbox", "MAIL", "Acc", false, true, false, {}},
    };
    for (const auto& c : cases) {
        CWindowFinder f(c.title, c.className, c.childText, c.exact, c.findAll, c.caseSensitive,
                        desk);
        EXPECT_EQ(f.matches(), c.matches) << c.what;
        EXPECT_EQ(f.matchCount(), c.matches.size()) << c.what;
    }
}

TEST(WindowFinder, FlagWordNamesTheActiveFilters) {
    RecordingPlatform desk;
    // Each of the six inputs owns one bit of the word; an empty string or a false option leaves
    // its bit clear.
    EXPECT_EQ(CWindowFinder("", "", "", false, false, false, desk).searchFlags(), 0x00u);
    EXPECT_EQ(CWindowFinder("t", "c", "x", true, true, true, desk).searchFlags(), 0x3Fu);
    EXPECT_EQ(CWindowFinder("t", "", "", false, true, false, desk).searchFlags(), 0x12u);
}

TEST(WindowFinder, SearchSeesTheCurrentWindowsAndActivateTheMatchesInOrder) {
    RecordingPlatform desk;
    desk.addWindow(7, "Target", "A");
    // Matches are collected at construction, so window 8, added afterwards, appears only after
    // Search.
    CWindowFinder f("Target", "", "", true, true, true, desk);
    desk.addWindow(8, "Target", "B");
    EXPECT_EQ(f.matches(), (std::vector<WindowHandle>{7}));
    f.Search();
    EXPECT_EQ(f.matches(), (std::vector<WindowHandle>{7, 8}));
    // Activate raises every match in order, one event per window, leaving the last one, 8, in the
    // foreground.
    EXPECT_TRUE(f.Activate());
    EXPECT_EQ(desk.foreground, 8u);
    ASSERT_EQ(desk.events.size(), 2u);
    EXPECT_EQ(desk.events[0].window, 7u);
    EXPECT_TRUE(f.HasForeground());

    // Once both windows are gone, Search empties the list and Activate reports failure.
    desk.removeWindow(7);
    desk.removeWindow(8);
    f.Search();
    EXPECT_EQ(f.matchCount(), 0u);
    EXPECT_FALSE(f.Activate());
}

// A window system whose queries take a moment, so that concurrent searches overlap.
class SlowDesk : public RecordingPlatform {
public:
    // Yielding before each window-text read lets other threads run mid-search, widening the span
    // in which searches overlap.
    std::string windowText(WindowHandle window) override {
        std::this_thread::yield();
        return RecordingPlatform::windowText(window);
    }
};

// Searches in several threads each find their own window: the process-wide lock keeps one
// search from collecting into another finder.
TEST(WindowFinder, ConcurrentSearchesDoNotMixResults) {
    // Each thread owns a desk of twenty windows and a finder for one of them; any round that
    // returns anything other than that single window is counted.
    std::atomic<int> wrong{0};
    auto worker = [&](WindowHandle mine) {
        SlowDesk desk;
        for (WindowHandle h = 1; h <= 20; ++h)
            desk.addWindow(h, "Window " + std::to_string(h));
        CWindowFinder f("Window " + std::to_string(mine), "", "", true, true, true, desk);
        for (int round = 0; round < 200; ++round) {
            f.Search();
            if (f.matches() != std::vector<WindowHandle>{mine})
                ++wrong;
        }
    };
    std::vector<std::thread> threads;
    for (WindowHandle h : {3, 9, 17})
        threads.emplace_back(worker, h);
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
