/*
 * Tests the key-stroke sender against a recording platform, which stores each key, character,
 * sleep and activation event and keeps a set of fake windows with one in the foreground. The text
 * is parsed into events when the sender is built, with tags for modifiers, locks, repeats, delays
 * and special keys. Play sends the events; when target checking is on, it stops if the window
 * matched by title and class is gone, and brings the window back when refocus allows. In each
 * tested case the destructor releases CTRL, ALT and SHIFT. describe turns the events into short
 * words so a whole run compares as one string.
 */
#include "autocomplete/KeyStrokeSender.h"
#include "support/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace vrx::autocomplete;
using vrx::platform::RecordedEvent;
using vrx::platform::RecordingPlatform;
namespace vk = vrx::platform::vk;
using Kind = RecordedEvent::Kind;

namespace {

// Handles of the two fake windows: the target with kTitle and class "Mail", and another, "Editor".
constexpr vrx::platform::WindowHandle kTarget = 11;
constexpr vrx::platform::WindowHandle kOther = 22;
const std::string kTitle = "Sign in - Mail";

// Recorded events as words: "v10"/"^10" key down/up (hex virtual key), "'é'" a typed
// character, "z5" a sleep of 5 ms, "@11" an activation.
std::string describe(const std::vector<RecordedEvent>& events) {
    std::string out;
    char buf[32];
    for (const auto& e : events) {
        switch (e.kind) {
        case Kind::KeyDown:
            // Key events print their virtual key as two hex digits, so 0x41 reads "41".
            std::snprintf(buf, sizeof buf, "v%02X", e.key);
            break;
        case Kind::KeyUp:
            std::snprintf(buf, sizeof buf, "^%02X", e.key);
            break;
        case Kind::Character:
            std::snprintf(buf, sizeof buf, "U+%04X", unsigned(e.character));
            break;
        case Kind::Sleep:
            std::snprintf(buf, sizeof buf, "z%d", e.milliseconds);
            break;
        case Kind::Activate:
            std::snprintf(buf, sizeof buf, "@%lu", (unsigned long)e.window);
            break;
        }
        // Words are joined by single blanks, with none before the first.
        out += (out.empty() ? "" : " ") + std::string(buf);
    }
    return out;
}

class SenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        desk.addWindow(kTarget, kTitle, "Mail");
        desk.addWindow(kOther, "Editor", "Edit");
        // Each test starts with the target in front; tests change this to simulate the user
        // switching windows.
        desk.foreground = kTarget;
    }

    // The one recording object serves as all three parts of the platform, so every call lands in a
    // single event list.
    KeyStrokePlatform platform() { return {desk, desk, desk}; }

    // The configuration of the hot-key auto-fill.
    static void configureLikeTheFlow(CKeyStrokeSender& s) {
        s.SetCheckTarget(true);
        s.SetCaseSensitive(true);
        s.SetExactTitle(true);
        s.SetKeyDelay(true, 1);
        s.SetRefocus(true, 1);
        s.SetTargetClass("");
        s.SetTargetTitle(kTitle);
    }

    // Plays `text` with the flow's configuration and returns Play's result; events are kept
    // without the destructor's three key-ups.
    bool playLikeTheFlow(const std::string& text) {
        CKeyStrokeSender s(text, platform());
        configureLikeTheFlow(s);
        const bool done = s.Play();
        // The events are copied while the sender still lives, so the destructor's three releases
        // are not in played.
        played = desk.events;
        return done;
    }

    RecordingPlatform desk;
    std::vector<RecordedEvent> played;
};

struct TypedCase {
    std::string text;
    std::string typed;
};

TEST_F(SenderTest, TypesWhatTheTextSays) {
    const TypedCase cases[] = {
        {"<SHIFT_LOCK>abc<SHIFT_UNLOCK>d", "ABCd"},
        {"<SHIFT>ab", "Ab"},
        {"<REPEAT 3>ab<END_REPEAT>c", "abababc"},
        {"<REPEAT 1>ab<END_REPEAT>", "ab"},
        {"<REPEAT 0>ab<END_REPEAT>", "ab"},
        {"<REPEAT -4>ab<END_REPEAT>", "ab"},
        {"<REPEAT 2>ab", "abab"},
        {"<REPEAT 2>a<REPEAT 3>b<END_REPEAT>c", "aabc"},
        {"<REPEAT 2><SHIFT>a<END_REPEAT>b", "AAb"},
        {"<REPEAT 2><END_REPEAT>x", "x"},
        {"<END_REPEAT>x", "x"},
        {"<SHIFT_LOCK><REPEAT 2>a1<END_REPEAT><SHIFT_UNLOCK>a", "A!A!a"},
        {"x<TAB>y<ENTER>", "x[09]y[0D]"},
        {"caf\xC3\xA9!", "caf\xC3\xA9!"},
    };
    for (const auto& c : cases) {
        desk.events.clear();
        EXPECT_TRUE(playLikeTheFlow(c.text)) << c.text;
        EXPECT_EQ(desk.typedText(), c.typed) << c.text;
    }
}

TEST_F(SenderTest, KeyEventsCarryScanCodeLowByteAndExtendedFlag) {
    {
        CKeyStrokeSender s("a", platform());
        ASSERT_TRUE(s.Play());
    }
    // One down and one up for the key, then the destructor's three releases; the up event's flags
    // differ from the down's by 0x0002.
    ASSERT_EQ(desk.events.size(), 5u);
    EXPECT_EQ(desk.events[0], (RecordedEvent{Kind::KeyDown, 0x41, 0x1E, 0x0001}));
    EXPECT_EQ(desk.events[1], (RecordedEvent{Kind::KeyUp, 0x41, 0x1E, 0x0003}));
    // The destructor's releases: CTRL, ALT, SHIFT, scan code 0.
    EXPECT_EQ(desk.events[2], (RecordedEvent{Kind::KeyUp, 0x11, 0, 0x0003}));
    EXPECT_EQ(desk.events[3], (RecordedEvent{Kind::KeyUp, 0x12, 0, 0x0003}));
    EXPECT_EQ(desk.events[4], (RecordedEvent{Kind::KeyUp, 0x10, 0, 0x0003}));
}

TEST_F(SenderTest, DestructorReleasesModifiersWhateverHappened) {
    const std::string releases = "^11 ^12 ^10";
    { CKeyStrokeSender s("", platform()); }
    // The releases are sent with no text, without Play, and after a Play that stopped at once.
    EXPECT_EQ(describe(desk.events), releases) << "empty text, never played";

    desk.events.clear();
    { CKeyStrokeSender s("<CTRL>abc", platform()); }
    EXPECT_EQ(describe(desk.events), releases) << "never played";

    desk.events.clear();
    desk.removeWindow(kTarget);
    {
        CKeyStrokeSender s("abc", platform());
        configureLikeTheFlow(s);
        EXPECT_FALSE(s.Play());
    }
    EXPECT_EQ(describe(desk.events), releases) << "target gone: nothing but the releases";
}

// Locked modifiers stay down through the releases that wrap characters; the lock's own
// release and every other key are sent.
TEST_F(SenderTest, LockedModifierStaysDownThroughCharacterWraps) {
    struct Case {
        std::string text;
        std::string events;
    };
    const Case cases[] = {
        {"<SHIFT_LOCK>A", "v10 v10 v41 ^41"},
        {"<SHIFT_LOCK>A<SHIFT_UNLOCK>", "v10 v10 v41 ^41 ^10"},
        {"<SHIFT_LOCK><SHIFT>a", "v10 v10 v41 ^41"},
        {"<CTRL_LOCK>\n", "v11 v11 v0D ^0D"},
        {"<ALT_LOCK><ALT>x<ALT_UNLOCK>x", "v12 v12 v58 ^58 ^12 v58 ^58"},
        {"<CTRL_LOCK>A", "v11 v10 v41 ^41 ^10"},
        {"<SHIFT_LOCK><SHIFT_UNLOCK>A", "v10 ^10 v10 v41 ^41 ^10"},
    };
    for (const auto& c : cases) {
        desk.events.clear();
        CKeyStrokeSender s(c.text, platform());
        EXPECT_TRUE(s.Play());
        EXPECT_EQ(describe(desk.events), c.events) << c.text;
    }
}

TEST_F(SenderTest, KeyDelayFollowsEveryKeyEventButNotDelays) {
    struct Case {
        std::string text;
        bool on;
        int ms;
        std::string events;
    };
    // With the delay on, a sleep follows each key event, including a release held back by a lock,
    // which explains the two z2 at the end. DELAY adds its own sleep whether the key delay is on
    // or off, and DELAY 0 or less adds nothing.
    const Case cases[] = {
        {"ab", true, 3, "v41 ^41 z3 v42 ^42 z3"},
        {"ab", false, 3, "v41 ^41 v42 ^42"},
        {"a<DELAY 500>b", true, 1, "v41 ^41 z1 z500 v42 ^42 z1"},
        {"<DELAY 0><DELAY -5>a", false, 0, "v41 ^41"},
        // A release held back by a lock still pauses.
        {"<SHIFT_LOCK>A", true, 2, "v10 z2 v10 z2 v41 ^41 z2 z2"},
        {"<REPEAT 2>a<END_REPEAT>", true, 1, "v41 ^41 z1 v41 ^41 z1"},
        {"<REPEAT 2>a<DELAY 7><END_REPEAT>", false, 0, "v41 ^41 z7 v41 ^41 z7"},
    };
    for (const auto& c : cases) {
        desk.events.clear();
        CKeyStrokeSender s(c.text, platform());
        s.SetKeyDelay(c.on, c.ms);
        EXPECT_TRUE(s.Play());
        EXPECT_EQ(describe(desk.events), c.events) << c.text;
    }
}

TEST_F(SenderTest, KeyDelayMillisecondsOnlyTakenWhenPositive) {
    CKeyStrokeSender s("a", platform());
    // The 9 ms is kept while the delay is off; turning it on with 0 or -3 keeps the 9, so one
    // sleep of 9 follows the release.
    s.SetKeyDelay(false, 9);
    s.SetKeyDelay(true, 0);
    s.SetKeyDelay(true, -3);
    EXPECT_TRUE(s.Play());
    EXPECT_EQ(describe(desk.events), "v41 ^41 z9");
}

TEST_F(SenderTest, DelayChecksNoTarget) {
    // The foreground moves during the pause, yet nothing else is recorded, because a DELAY checks
    // no target.
    desk.onEvent = [](RecordingPlatform& d, const RecordedEvent& e) {
        if (e.kind == Kind::Sleep && e.milliseconds == 500)
            d.foreground = kOther; // the user switches windows during the pause
    };
    EXPECT_TRUE(playLikeTheFlow("<DELAY 500>"));
    EXPECT_EQ(describe(played), "z500");
}

TEST_F(SenderTest, StopsWhenTheTargetIsGoneAtStart) {
    desk.removeWindow(kTarget);
    EXPECT_FALSE(playLikeTheFlow("abc"));
    EXPECT_EQ(describe(played), "");
}

TEST_F(SenderTest, BringsTheTargetToTheFrontBeforeTypingWithoutWaiting) {
    desk.foreground = kOther;
    EXPECT_TRUE(playLikeTheFlow("a"));
    // An activation comes before the first key, with no wait between them.
    EXPECT_EQ(describe(played), "@11 v41 ^41 z1");
}

TEST_F(SenderTest, StopsWhenTheTargetCloses) {
    // The target closes after b's release, so nothing more is sent and the repeated "cd" never
    // plays.
    desk.onEvent = [](RecordingPlatform& d, const RecordedEvent& e) {
        if (e.kind == Kind::KeyUp && e.key == 0x42)
            d.removeWindow(kTarget);
    };
    EXPECT_FALSE(playLikeTheFlow("ab<REPEAT 3>cd"));
    EXPECT_EQ(desk.typedText(), "ab");
}

TEST_F(SenderTest, RefocusesAndContinuesWhenTheTargetLosesTheForeground) {
    desk.onEvent = [](RecordingPlatform& d, const RecordedEvent& e) {
        if (e.kind == Kind::KeyUp && e.key == 0x41)
            d.foreground = kOther; // the user clicks elsewhere after the a-stroke
    };
    EXPECT_TRUE(playLikeTheFlow("ab"));
    // After a: z1 is the key delay, z1000 the one-second refocus wait, and @11 brings the target
    // back before b.
    EXPECT_EQ(describe(played), "v41 ^41 z1 z1000 @11 v42 ^42 z1");
    EXPECT_EQ(desk.typedText(), "ab");
}

TEST_F(SenderTest, RefocusActivatesEveryMatchInOrder) {
    desk.addWindow(33, kTitle, "Mail");
    desk.onEvent = [](RecordingPlatform& d, const RecordedEvent& e) {
        if (e.kind == Kind::KeyUp && e.key == 0x41)
            d.foreground = kOther;
    };
    EXPECT_TRUE(playLikeTheFlow("ab"));
    // Every window that matches the title and class is activated, in the order they were added.
    EXPECT_EQ(describe(played), "v41 ^41 z1 z1000 @11 @33 v42 ^42 z1");
}

TEST_F(SenderTest, WithoutRefocusStopsWhenTheTargetLosesTheForeground) {
    struct Case {
        bool on;
        int seconds;
    };
    // Refocus off, and refocus on with negative seconds, both stop at the lost foreground after a.
    for (const Case c : {Case{false, 1}, Case{true, -1}}) {
        desk.events.clear();
        desk.foreground = kTarget;
        desk.onEvent = [](RecordingPlatform& d, const RecordedEvent& e) {
            if (e.kind == Kind::KeyUp && e.key == 0x41)
                d.foreground = kOther;
        };
        {
            CKeyStrokeSender s("abc", platform());
            configureLikeTheFlow(s);
            s.SetRefocus(c.on, c.seconds);
            EXPECT_FALSE(s.Play());
        }
        EXPECT_EQ(desk.typedText(), "a") << c.on << " " << c.seconds;
    }
}

TEST_F(SenderTest, NegativeRefocusSecondsKeepTheEarlierWait) {
    desk.onEvent = [](RecordingPlatform& d, const RecordedEvent& e) {
        if (e.kind == Kind::KeyUp && e.key == 0x41)
            d.foreground = kOther;
    };
    CKeyStrokeSender s("ab", platform());
    configureLikeTheFlow(s);
    s.SetKeyDelay(false, 0);
    s.SetRefocus(true, 3);
    s.SetRefocus(true, -1); // off; 3 s kept
    s.SetRefocus(true, 0);  // on again, no wait
    EXPECT_TRUE(s.Play());
    // The key delay is off, so the only sleep is the refocus wait of 0 seconds, recorded as z0;
    // the -1 turned refocus off while keeping the 3, and the 0 replaced it.
    EXPECT_EQ(describe(desk.events), "v41 ^41 z0 @11 v42 ^42");
}

TEST_F(SenderTest, TargetMatchingFollowsTheOptions) {
    struct Case {
        std::string title;
        bool exact;
        bool caseSensitive;
        std::string className;
        bool found;
    };
    const Case cases[] = {
        {kTitle, true, true, "", true},
        {"Sign in", true, true, "", false},
        {"Sign in", false, true, "", true},
        {"SIGN IN - MAIL", true, true, "", false},
        {"SIGN IN - MAIL", true, false, "", true},
        {"sign in", false, false, "", true},
        {kTitle, true, true, "Mail", true},
        {kTitle, true, true, "mail", false},
        {kTitle, true, false, "mail", true},
        {kTitle, true, true, "Edit", false},
    };
    for (const auto& c : cases) {
        desk.events.clear();
        CKeyStrokeSender s("a", platform());
        s.SetCheckTarget(true);
        s.SetTargetTitle(c.title);
        s.SetTargetClass(c.className);
        s.SetExactTitle(c.exact);
        s.SetCaseSensitive(c.caseSensitive);
        EXPECT_EQ(s.Play(), c.found) << c.title << " / " << c.className;
        EXPECT_EQ(desk.typedText(), c.found ? "a" : "") << c.title;
    }
}

TEST_F(SenderTest, WithoutCheckTheForegroundIsNotLookedAt) {
    // Checking is off by default, so a missing target does not stop the play.
    desk.removeWindow(kTarget);
    CKeyStrokeSender s("a", platform());
    s.SetTargetTitle(kTitle);
    EXPECT_TRUE(s.Play());
    EXPECT_EQ(desk.typedText(), "a");
}

TEST_F(SenderTest, ParsesWithTheLockStateAtConstruction) {
    // Caps Lock is on when the sender is built: the parsed text holds two events and the lock is
    // off after playing.
    desk.locks[vk::Capital] = true;
    CKeyStrokeSender s("<CAPSLOCK_OFF>a<CAPSLOCK_ON>", platform());
    EXPECT_EQ(s.events().size(), 2u);
    ASSERT_TRUE(s.Play());
    EXPECT_FALSE(desk.isLockOn(vk::Capital));
}

} // namespace
