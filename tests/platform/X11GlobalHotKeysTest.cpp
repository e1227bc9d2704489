// Runs on a private X display (see CMakeLists.txt); xdotool plays the user's key presses.
#include "platform/x11/X11GlobalHotKeys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <string>

using vrx::platform::GlobalHotKeys;
using vrx::platform::X11GlobalHotKeys;

namespace {

// Two ids on the same letter that differ only in the modifier. A press can therefore reach only
// the id whose modifier matches.
constexpr int kWinA = 100;
constexpr int kAltA = 101;

// std::system returns 0 only when the shell exits with status 0. A missing tool or a failing
// xdotool or setxkbmap run therefore shows up as false.
bool run(const std::string& cmd) {
    return std::system(cmd.c_str()) == 0;
}

// Collects pressed ids until something arrives or `ms` passed.
std::vector<int> waitPressed(GlobalHotKeys& keys, int ms = 2000) {
    // Returns the first non-empty batch that takePressed gives. If a batch holds several ids, all
    // of them come back together. If the time runs out first, the result is empty.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::vector<int> got;
    while (got.empty() && std::chrono::steady_clock::now() < end) {
        // Blocks for at most 50 ms on the hot keys' event descriptor, so the loop wakes as soon as
        // X delivers something. It still polls takePressed after each timeout.
        pollfd p{keys.eventFd(), POLLIN, 0};
        ::poll(&p, 1, 50);
        got = keys.takePressed();
    }
    return got;
}

class X11GlobalHotKeysTest : public ::testing::Test {
protected:
    // Without a display or xdotool the tests are skipped rather than failed, since key presses
    // cannot be played.
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X display";
        if (!run("command -v xdotool >/dev/null"))
            GTEST_SKIP() << "xdotool is not installed";
    }
};

void registerBoth(GlobalHotKeys& keys) {
    ASSERT_TRUE(keys.registerHotKey(kWinA, GlobalHotKeys::kModWin, 'A'));
    ASSERT_TRUE(keys.registerHotKey(kAltA, GlobalHotKeys::kModAlt, 'A'));
}

} // namespace

TEST_F(X11GlobalHotKeysTest, EachHotKeyReachesItsIdAndOtherKeysDoNot) {
    X11GlobalHotKeys keys;
    registerBoth(keys);
    struct Case {
        const char* keys;
        std::vector<int> expected;
    } cases[] = {
        {"super+a", {kWinA}}, {"alt+a", {kAltA}}, {"a", {}},
        {"ctrl+a", {}},       {"super+b", {}},    {"super+alt+a", {}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(run(std::string("xdotool key ") + c.keys));
        // Cases that expect nothing wait only 400 ms. A wrong id that arrives in that time still
        // makes the comparison fail. super+alt+a carries an extra modifier, so neither
        // registration may match it.
        EXPECT_EQ(waitPressed(keys, c.expected.empty() ? 400 : 2000), c.expected) << c.keys;
    }
}

TEST_F(X11GlobalHotKeysTest, WorksWithNumLockAndCapsLockOn) {
    X11GlobalHotKeys keys;
    registerBoth(keys);
    // Each lock is pressed once, so Num Lock is on during the Caps Lock round. The last round
    // therefore checks both locks at once.
    for (const char* lock : {"Num_Lock", "Caps_Lock"}) {
        ASSERT_TRUE(run(std::string("xdotool key ") + lock)); // on
        ASSERT_TRUE(run("xdotool key super+a"));
        EXPECT_EQ(waitPressed(keys), std::vector<int>{kWinA}) << lock;
        ASSERT_TRUE(run("xdotool key alt+a"));
        EXPECT_EQ(waitPressed(keys), std::vector<int>{kAltA}) << lock;
    }
    // Both locks are on now; switch them off again.
    ASSERT_TRUE(run("xdotool key Num_Lock Caps_Lock"));
    ASSERT_TRUE(run("xdotool key super+a"));
    EXPECT_EQ(waitPressed(keys), std::vector<int>{kWinA});
}

TEST_F(X11GlobalHotKeysTest, AKeyHeldByAnotherClientIsNotRegisteredUntilReleased) {
    // Held by a unique_ptr so that it can be destroyed partway through the test with reset.
    auto first = std::make_unique<X11GlobalHotKeys>();
    registerBoth(*first);

    X11GlobalHotKeys second;
    // Another connection cannot take a combination that the first one holds. registerHotKey
    // reports this as false.
    EXPECT_FALSE(second.registerHotKey(kWinA, GlobalHotKeys::kModWin, 'A'));
    EXPECT_FALSE(second.registerHotKey(kAltA, GlobalHotKeys::kModAlt, 'A'));
    // The failed attempt took nothing away from the holder.
    ASSERT_TRUE(run("xdotool key super+a"));
    EXPECT_EQ(waitPressed(*first), std::vector<int>{kWinA});
    EXPECT_TRUE(waitPressed(second, 300).empty());

    // After the Alt+A registration is released, the second object can take it. Win+A becomes free
    // only once the first object is destroyed.
    first->unregisterHotKey(kAltA);
    EXPECT_TRUE(second.registerHotKey(kAltA, GlobalHotKeys::kModAlt, 'A'));
    first.reset(); // exit releases the rest
    EXPECT_TRUE(second.registerHotKey(kWinA, GlobalHotKeys::kModWin, 'A'));
    ASSERT_TRUE(run("xdotool key alt+a"));
    EXPECT_EQ(waitPressed(second), std::vector<int>{kAltA});
}

TEST_F(X11GlobalHotKeysTest, FollowsTheKeyWhenTheLayoutMovesIt) {
    if (!run("command -v setxkbmap >/dev/null"))
        GTEST_SKIP() << "setxkbmap is not installed";
    X11GlobalHotKeys keys;
    registerBoth(keys);
    // On the French layout "a" sits where "q" is on the US one.
    ASSERT_TRUE(run("setxkbmap fr"));
    // The result is thrown away; the call serves only as a 300 ms pause while events are still
    // handled.
    waitPressed(keys, 300); // let the mapping change arrive and the keys be grabbed again
    ASSERT_TRUE(run("xdotool key super+a"));
    EXPECT_EQ(waitPressed(keys), std::vector<int>{kWinA});
    // Under the French layout, alt+q lands on the key that was registered for 'A' under US. It
    // must not fire, so the grab has to follow the letter, not the key.
    ASSERT_TRUE(run("xdotool key alt+q")); // now a different key: no hot key
    EXPECT_TRUE(waitPressed(keys, 400).empty());
    ASSERT_TRUE(run("setxkbmap us"));
    waitPressed(keys, 300);
    ASSERT_TRUE(run("xdotool key alt+a"));
    EXPECT_EQ(waitPressed(keys), std::vector<int>{kAltA});
}

// A key that the backend cannot map is refused when it is registered.
TEST_F(X11GlobalHotKeysTest, UnsupportedKeyIsRefused) {
    X11GlobalHotKeys keys;
    EXPECT_FALSE(keys.registerHotKey(7, GlobalHotKeys::kModWin, 0x70 /* F1 */));
}
