// The hot-key handler from the press to the typing, with scripted dialogs and a recorded
// desktop: which window gets the focus, what is asked, what is typed, where the window goes.
#include "session/AutoFillFlow.h"
#include "common/FileSystem.h"
#include "crypto/RecordCipher.h"
#include "store/ItemFile.h"
#include "support/RecordingPlatform.h"
#include "support/ScriptedQuestions.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using namespace vrx;
using namespace vrx::app;
using Step = vrx::app::testing::ScriptedQuestions;
using Outcome = AutoFillFlow::Outcome;
using platform::RecordedEvent;

namespace {

// kTarget is placed in front in SetUp, and kMain is what FakeHost reports as the program's own
// window.
constexpr platform::WindowHandle kTarget = 0x10;
constexpr platform::WindowHandle kMain = 0x99;

// Records each host call as a word in calls so that tests can check their order. reauthenticate
// runs the duringUnlock hook first and clears state.locked only when unlockAnswer is true, while
// lockToTray sets it again.
class FakeHost : public AutoFillHost {
public:
    explicit FakeHost(OpenFileState& s) : state(s) {}
    OpenFileState& state;
    crypto::RecordCipher cipher;
    std::vector<std::string> calls;
    bool unlockAnswer = true;
    bool signedInAnswer = true;
    // Runs inside reauthenticate, and is used to press the hot key a second time while the first
    // press is still being handled.
    std::function<void()> duringUnlock;

    platform::WindowHandle mainWindow() override { return kMain; }
    void bringToFront() override { calls.push_back("front"); }
    bool signedIn() override { return signedInAnswer; }
    bool reauthenticate() override {
        calls.push_back("reauthenticate");
        if (duringUnlock)
            duringUnlock();
        if (unlockAnswer)
            state.locked = false;
        return unlockAnswer;
    }
    void lockToTray() override {
        calls.push_back("lockToTray");
        state.locked = true;
    }
    void removeTrayIcon() override { calls.push_back("removeTray"); }
    void hideToTray() override { calls.push_back("hideToTray"); }
    store::ItemFields readItem(const fs::path& file) override {
        // Reads with the same cipher that SetUp used to write the items, so the flow gets the
        // plain fields.
        return store::ReadItem(cipher, file, store::ItemReadOptions::viewer());
    }
};

class RecordingTyping : public TypingPlatform {
public:
    explicit RecordingTyping(platform::RecordingPlatform& p) : p_(p) {}
    // All three parts of the keystroke platform are the one recording desktop, so every activation
    // and key ends up in desktop.events.
    autocomplete::KeyStrokePlatform platform() override { return {p_, p_, p_}; }

private:
    platform::RecordingPlatform& p_;
};

// The members are declared in the order they depend on each other: host takes state, and flow
// takes host, questions, state and a factory that binds desktop.
class AutoFillFlowTest : public ::testing::Test {
protected:
    OpenFileState state;
    FakeHost host{state};
    Step questions;
    platform::RecordingPlatform desktop;
    AutoFillFlow flow{host, questions, state,
                      [this] { return std::make_unique<RecordingTyping>(desktop); }};

    // Builds three items: gmail in the Mail folder with every field, bank at the top level with an
    // empty password, and old.itm written raw with no Auto Fill, Password or Comments key.
    void SetUp() override {
        ASSERT_TRUE(
            vrx::makeUniqueDirectory(fs::temp_directory_path(), "vrx-autofill-", state.workspace));
        fs::create_directories(state.workspace / "Mail");
        store::WriteItem(host.cipher, state.workspace / "Mail",
                         {"gmail", "anna@example.org", "s3cret", "<UserName><TAB><Password><Enter>",
                          "personal", ""});
        store::WriteItem(host.cipher, state.workspace,
                         {"bank", "anna", "", "<Password><Enter>", "", ""});
        // An item written before sequences existed: no "Auto Fill" key at all.
        std::ofstream(state.workspace / "old.itm", std::ios::binary)
            << host.cipher.encrypt("[Item]\r\nItem Title=old\r\nUser Name=bob\r\n");
        desktop.addWindow(kTarget, "Target Login", "TypingTarget");
        desktop.addWindow(kMain, "Vaultrix", "vaultrix");
        desktop.foreground = kTarget;
    }
    void TearDown() override { fs::remove_all(state.workspace); }

    // Lists the windows of the Activate events, in the order they were activated.
    std::vector<platform::WindowHandle> activations() const {
        std::vector<platform::WindowHandle> out;
        for (const auto& e : desktop.events)
            if (e.kind == RecordedEvent::Kind::Activate)
                out.push_back(e.window);
        return out;
    }
    // Either a key press or a typed character counts as typing.
    bool typedAnything() const {
        for (const auto& e : desktop.events)
            if (e.kind == RecordedEvent::Kind::KeyDown || e.kind == RecordedEvent::Kind::Character)
                return true;
        return false;
    }
};

// Each field is emptied first: Home, Shift+End, Delete.
const std::string kClear = "[24][23][2E]";
// kTab and kEnter are how typedText writes a Tab keystroke and an Enter keystroke.
const std::string kTab = "[09]";
const std::string kEnter = "[0D]";

} // namespace

TEST_F(AutoFillFlowTest, ChosenItemIsTypedIntoTheNotedWindowWhichThenKeepsTheFocus) {
    // Clicks the gmail item, then presses with the sequence as shown (nullopt).
    questions.add(Step::SelectItem{"Mail/gmail", {std::nullopt}});
    EXPECT_EQ(flow.onHotKey(), Outcome::Typed);
    // The dialog is told the target's title, to open on the item that fits it best.
    ASSERT_EQ(questions.selectRequests.size(), 1u);
    EXPECT_EQ(questions.selectRequests[0].targetTitle, "Target Login");
    EXPECT_EQ(questions.selectSequencesShown,
              std::vector<std::string>{"<UserName><TAB><Password><Enter>"});
    // Each field token is preceded by kClear: clear, the user name, Tab, clear, the password,
    // Enter.
    EXPECT_EQ(desktop.typedText(), kClear + "anna@example.org" + kTab + kClear + "s3cret" + kEnter);
    // The target got the focus back before the first key, and the window went to the tray.
    ASSERT_FALSE(desktop.events.empty());
    EXPECT_EQ(desktop.events.front().kind, RecordedEvent::Kind::Activate);
    EXPECT_EQ(desktop.events.front().window, kTarget);
    // Only these two host calls happen, because the program was not locked.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"front", "hideToTray"}));
    EXPECT_TRUE(questions.messages.empty());
    // scriptDone checks that every scripted step was used up.
    EXPECT_TRUE(questions.scriptDone());
}

TEST_F(AutoFillFlowTest, PressIsIgnoredWithNothingOrTheMainWindowInFront) {
    // With no window in front, or with the program's own window in front, the press does nothing:
    // no host call and no desktop event.
    for (platform::WindowHandle front : {platform::kNoWindow, kMain}) {
        desktop.foreground = front;
        EXPECT_EQ(flow.onHotKey(), Outcome::Ignored);
    }
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(desktop.events.empty());
}

TEST_F(AutoFillFlowTest, NobodySignedInIsToldAndTheTargetGetsTheFocusBack) {
    host.signedInAnswer = false;
    EXPECT_EQ(flow.onHotKey(), Outcome::NotSignedIn);
    ASSERT_EQ(questions.messages.size(), 1u);
    EXPECT_EQ(questions.messages[0].text, "Please open Vaultrix and sign in!");
    EXPECT_EQ(questions.messages[0].caption, "No user logined");
    EXPECT_EQ(questions.messages[0].icon, MessageIcon::Exclamation);
    // The target is activated once, to give it the focus back after the message.
    EXPECT_EQ(activations(), std::vector<platform::WindowHandle>{kTarget});
    EXPECT_FALSE(typedAnything());
}

TEST_F(AutoFillFlowTest, LockedProgramIsUnlockedFirstOrLockedAgain) {
    state.locked = true;
    host.unlockAnswer = false; // wrong password, then Cancel
    // A refused unlock locks the program again and never opens the select dialog.
    EXPECT_EQ(flow.onHotKey(), Outcome::UnlockRefused);
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"front", "removeTray", "reauthenticate", "lockToTray"}));
    EXPECT_TRUE(state.locked);
    EXPECT_EQ(activations(), std::vector<platform::WindowHandle>{kTarget});
    EXPECT_FALSE(typedAnything());
    EXPECT_TRUE(questions.selectRequests.empty());

    host.calls.clear();
    host.unlockAnswer = true; // the right password
    questions.add(Step::SelectItem{"Mail/gmail", {std::nullopt}});
    EXPECT_EQ(flow.onHotKey(), Outcome::Typed);
    EXPECT_FALSE(state.locked);
    // After a successful unlock the flow goes on to typing and ends by hiding to the tray instead
    // of locking.
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"front", "removeTray", "reauthenticate", "hideToTray"}));
    EXPECT_TRUE(typedAnything());
}

TEST_F(AutoFillFlowTest, ExitTypesNothingAndLeavesTheFocusWhereItIs) {
    // An empty list of presses means the dialog is left without typing: the only host call is
    // front, and the focus is not moved.
    questions.add(Step::SelectItem{"Mail/gmail", {}});
    EXPECT_EQ(flow.onHotKey(), Outcome::Exited);
    EXPECT_FALSE(typedAnything());
    EXPECT_TRUE(activations().empty());
    EXPECT_EQ(host.calls, std::vector<std::string>{"front"});

    // Unlocked for nothing: the hidden window gets its tray icon back as the way to it.
    state.locked = true;
    host.calls.clear();
    // No item is clicked and the dialog is left.
    questions.add(Step::SelectItem{std::nullopt, {}});
    EXPECT_EQ(flow.onHotKey(), Outcome::Exited);
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"front", "removeTray", "reauthenticate", "hideToTray"}));
}

TEST_F(AutoFillFlowTest, EmptySequenceKeepsTheDialogOpenUntilOneIsGiven) {
    // No click: the fields are empty, so the field tokens only clear the target's fields.
    questions.add(Step::SelectItem{std::nullopt, {std::nullopt, "<UserName><tab><enter>"}});
    EXPECT_EQ(flow.onHotKey(), Outcome::Typed);
    ASSERT_EQ(questions.messages.size(), 1u);
    EXPECT_EQ(questions.messages[0].text, "Please input a valid auto complete sequence");
    EXPECT_EQ(desktop.typedText(), kClear + kTab + kEnter);
    // The user name segment is empty, and the key tokens are kept in upper case.
    EXPECT_EQ(flow.pendingSegments(), (std::vector<std::string>{"", "<TAB>", "<ENTER>"}));
}

TEST_F(AutoFillFlowTest, MissingValuesReadAsNA) {
    struct Case {
        const char* click;
        std::optional<std::string> typed; // the sequence pressed; nothing = as shown
        std::string shown;
        std::string expected;
    } cases[] = {
        // No "Auto Fill": "N/A" holds no token, so nothing is typed.
        {"old", std::nullopt, "N/A", ""},
        // No password stored: "N/A" stands in for it, as the reader gives it.
        {"old", "<Password>", "N/A", kClear + "N/A"},
        {"bank", std::nullopt, "<Password><Enter>", kClear + "N/A" + kEnter},
        // Comments missing in the record.
        {"old", "<Comments><UserName>", "N/A", kClear + "N/A" + kClear + "bob"},
    };
    for (const auto& c : cases) {
        // Events and records are cleared for each case, so typedText and selectSequencesShown
        // reflect only this press.
        desktop.events.clear();
        questions.clearRecords();
        questions.add(Step::SelectItem{c.click, {c.typed}});
        EXPECT_EQ(flow.onHotKey(), Outcome::Typed) << c.click;
        EXPECT_EQ(questions.selectSequencesShown, std::vector<std::string>{c.shown}) << c.click;
        EXPECT_EQ(desktop.typedText(), c.expected) << c.click << " " << c.typed.value_or("");
    }
}

TEST_F(AutoFillFlowTest, TargetClosingWhileTypingStopsTheTypingButStillHides) {
    desktop.onEvent = [](platform::RecordingPlatform& d, const RecordedEvent& e) {
        // The key press of the first 'a' is recorded before the target is removed, so typing stops
        // right after that letter.
        if (e.kind == RecordedEvent::Kind::KeyDown && e.key == 'A') // the first "a" of anna
            d.removeWindow(kTarget);
    };
    questions.add(Step::SelectItem{"Mail/gmail", {std::nullopt}});
    EXPECT_EQ(flow.onHotKey(), Outcome::Typed);
    EXPECT_EQ(desktop.typedText(), kClear + "a");
    // The window still goes to the tray after the interrupted typing.
    EXPECT_EQ(host.calls.back(), "hideToTray");
}

TEST_F(AutoFillFlowTest, PressDuringTheFlowIsIgnored) {
    state.locked = true;
    std::optional<Outcome> inner;
    // The nested press happens during reauthenticate, while the first press is still running, and
    // gets Busy.
    host.duringUnlock = [&] { inner = flow.onHotKey(); };
    questions.add(Step::SelectItem{std::nullopt, {}});
    EXPECT_EQ(flow.onHotKey(), Outcome::Exited);
    EXPECT_EQ(inner, Outcome::Busy);
    // And the next press after it is served again.
    questions.add(Step::SelectItem{std::nullopt, {}});
    EXPECT_EQ(flow.onHotKey(), Outcome::Exited);
}

TEST_F(AutoFillFlowTest, MultiLineCommentIsTypedOnOneLineWithoutPressingEnter) {
    // The comment holds both a bare LF and a CRLF line break.
    store::WriteItem(host.cipher, state.workspace,
                     {"card", "anna", "pw", "<Comments><Enter>", "PIN 4711\nback\r\nthird", ""});
    questions.add(Step::SelectItem{"card", {std::nullopt}});
    EXPECT_EQ(flow.onHotKey(), Outcome::Typed);
    // One Enter: the sequence's own, after the comment's line breaks became blanks.
    EXPECT_EQ(desktop.typedText(), kClear + "PIN 4711 back third" + kEnter);
}
