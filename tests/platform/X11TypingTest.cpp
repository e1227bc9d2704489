// Real typing through `vaultrix-cli keys type` into a Qt window with two text fields
// (vrx_typing_target), on a private X display with a window manager. Registered once per
// keyboard layout (see CMakeLists.txt): the expectations are the same for every layout.
#include <gtest/gtest.h> // before Xlib, whose macros clash with gtest's names

#include "WaitFor.h"
#include "platform/x11/X11Platform.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

namespace fs = std::filesystem;
using vrx::platform::WindowHandle;
using vrx::platform::X11Platform;

extern char** environ;

using vrx::test::waitFor;

namespace {

// Whether the window manager lists the window (our own list drops it sooner).
bool clientListHas(Display* d, Window w) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_CLIENT_LIST", False), 0, 4096,
                       False, XA_WINDOW, &type, &format, &count, &after, &data);
    bool found = false;
    for (unsigned long i = 0; data && i < count; ++i)
        found = found || reinterpret_cast<unsigned long*>(data)[i] == w;
    if (data)
        XFree(data);
    return found;
}

// A child process; killed on destruction if it is still running.
class Process {
public:
    Process(const std::vector<std::string>& args, const fs::path& errFile = {}) {
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!errFile.empty())
            posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Process() {
        if (m_pid > 0 && !m_exited) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    // Exit status, or -1 when it did not end within `ms`.
    int wait(int ms = 30000) {
        if (m_exited)
            return m_status;
        waitFor(
            [&] {
                int status = 0;
                if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                    m_exited = true;
                    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
                }
                return m_exited;
            },
            ms);
        return m_exited ? m_status : -1;
    }
    void terminate() {
        kill(m_pid, SIGTERM);
        wait();
    }

private:
    pid_t m_pid = -1;
    bool m_exited = false;
    int m_status = -1;
};

// What a target window has received: both fields and the number of Enter presses.
struct Received {
    std::string first, second;
    int enters = 0;
    bool operator==(const Received&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Received& r) {
    return out << "[" << r.first << "] [" << r.second << "] enter " << r.enters;
}

class Target {
public:
    Target(const std::string& title, const fs::path& dir, X11Platform& x11)
        : m_x11(x11), m_out(dir / (title + ".txt")),
          m_process({VRX_TYPING_TARGET, title, m_out.string()}) {
        const bool up = waitFor(
            [&] {
                if (!fs::exists(m_out))
                    return false;
                for (WindowHandle w : x11.topLevelWindows())
                    if (x11.windowText(w) == title) {
                        m_handle = w;
                        return true;
                    }
                return false;
            },
            20000);
        if (!up) {
            std::string seen;
            for (WindowHandle w : x11.topLevelWindows())
                seen += " [" + x11.windowText(w) + "]";
            throw std::runtime_error("the target window " + title + " did not show (output " +
                                     (fs::exists(m_out) ? "written" : "missing") + ", running " +
                                     (m_process.wait(0) == -1 ? "yes" : "no") + ", windows" + seen +
                                     ")");
        }
    }
    Received received() const {
        std::ifstream in(m_out);
        Received r;
        std::string enterLine;
        std::getline(in, r.first);
        std::getline(in, r.second);
        std::getline(in, enterLine);
        if (enterLine.rfind("enter ", 0) == 0)
            r.enters = std::atoi(enterLine.c_str() + 6);
        return r;
    }
    ~Target() { close(); }
    WindowHandle handle() const { return m_handle; }
    // Ends the program and waits until the window manager has let go of its window: the
    // next program may get the same window id, and a window manager that still holds the
    // old one then never takes the new one.
    void close() {
        m_process.terminate();
        waitFor([&] { return !clientListHas(m_x11.display(), m_handle); }, 5000);
    }

private:
    X11Platform& m_x11;
    fs::path m_out;
    Process m_process;
    WindowHandle m_handle = 0;
};

std::vector<std::string> typeArgs(const std::string& title, const std::string& text) {
    return {VRX_CLI, "keys", "type", "--title", title, "--exact", "--case-sensitive", text};
}

class X11TypingTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X display";
        std::string pattern = (fs::temp_directory_path() / "vrx-typing-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        m_x11 = std::make_unique<X11Platform>();
        m_d = m_x11->display();
    }
    void TearDown() override {
        if (m_d)
            setCapsLock(false);
        m_x11.reset();
        if (!m_dir.empty())
            fs::remove_all(m_dir);
    }

    int type(const std::string& title, const std::string& text) {
        Process cli(typeArgs(title, text));
        return cli.wait();
    }
    void setCapsLock(bool on) {
        XkbLockModifiers(m_d, XkbUseCoreKbd, LockMask, on ? LockMask : 0);
        XSync(m_d, False);
    }
    bool capsLockOn() {
        XkbStateRec state{};
        XkbGetState(m_d, XkbUseCoreKbd, &state);
        return state.locked_mods & LockMask;
    }
    // Keys down now that carry a modifier (XQueryKeymap).
    std::vector<KeyCode> modifiersDown() { return m_x11->keyboard().modifierKeysDown(); }

    fs::path m_dir;
    std::unique_ptr<X11Platform> m_x11;
    Display* m_d = nullptr;
};

} // namespace

TEST_F(X11TypingTest, TypesTheTextExactlyWhateverTheLayout) {
    struct Case {
        const char* text;
        Received expected;
    } cases[] = {
        {"Hello, World! <>@#$ abc<TAB>Second value 42<ENTER>",
         {"Hello, World! <>@#$ abc", "Second value 42", 1}},
        // Not on every layout, or only behind AltGr.
        {"é€ß✓<TAB>ñ Ω ü ç", {"é€ß✓", "ñ Ω ü ç", 0}},
        // Dead keys on de and fr hold these; keys that move between QWERTY, QWERTZ, AZERTY.
        {"^`~'\"¨´ a^e", {"^`~'\"¨´ a^e", "", 0}},
        {"yzqawmYZQAWM 1234567890 -=[]\\;',./{}|:?_+!%&*()",
         {"yzqawmYZQAWM 1234567890 -=[]\\;',./{}|:?_+!%&*()", "", 0}},
        // What auto-complete sends before each value: select the line and delete it.
        {"old<HOME><SHIFT><END><DELETE>new<TAB>x<HOME><SHIFT><END><DELETE>second",
         {"new", "second", 0}},
        // Keypad digits type digits whether Num Lock is on or not.
        {"<NUMPAD1><NUMPAD2><NUMLOCK><NUMPAD3><NUMLOCK>", {"123", "", 0}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string title = "Typing target " + std::to_string(++n);
        Target target(title, m_dir, *m_x11);
        EXPECT_EQ(type(title, c.text), 0);
        // The keys are sent; the target may still be working through them.
        waitFor([&] { return target.received() == c.expected; }, 3000);
        EXPECT_EQ(target.received(), c.expected);
    }
}

TEST_F(X11TypingTest, EveryKeyOfTheKeyNameTableIsOnTheKeyboard) {
    using namespace vrx::platform::vk;
    std::vector<vrx::platform::VirtualKey> keys = {
        Back,   Tab,    Return, Shift, Control, Menu,    Pause, Capital, Escape,
        Prior,  Next,   End,    Home,  Left,    Up,      Right, Down,    Snapshot,
        Insert, Delete, LWin,   RWin,  Apps,    NumLock, Scroll};
    for (int i = 0; i < 10; ++i)
        keys.push_back(static_cast<vrx::platform::VirtualKey>(Numpad0 + i));
    for (int i = 0; i < 12; ++i)
        keys.push_back(static_cast<vrx::platform::VirtualKey>(F1 + i));
    for (auto key : keys)
        EXPECT_NE(m_x11->scanCode(key), 0) << "virtual key " << int(key);
}

// Run with two layouts ("us,de"): the second group is made current, so every key has to be
// found in that group, not in the first.
TEST_F(X11TypingTest, TypesInTheCurrentGroupOfSeveralLayouts) {
    XkbLockGroup(m_d, XkbUseCoreKbd, 1);
    XSync(m_d, False);
    Target target("Group target", m_dir, *m_x11);
    const std::string text = "yz@ Ü~ qa";
    EXPECT_EQ(type("Group target", text), 0);
    waitFor([&] { return target.received().first == text; }, 3000);
    EXPECT_EQ(target.received().first, text);
    XkbLockGroup(m_d, XkbUseCoreKbd, 0);
    XSync(m_d, False);
}

TEST_F(X11TypingTest, HeldHotKeyModifiersAndCapsLockDoNotGarbleTheText) {
    Target target("Caps target", m_dir, *m_x11);
    setCapsLock(true);
    // The user still holds the hot key's modifiers when typing starts.
    const KeyCode alt = XKeysymToKeycode(m_d, XK_Alt_L);
    const KeyCode super = XKeysymToKeycode(m_d, XK_Super_L);
    XTestFakeKeyEvent(m_d, alt, True, CurrentTime);
    XTestFakeKeyEvent(m_d, super, True, CurrentTime);
    XSync(m_d, False);

    EXPECT_EQ(type("Caps target", "Abc xyZ 1!"), 0);
    EXPECT_TRUE(waitFor([&] { return target.received().first == "Abc xyZ 1!"; }, 2000))
        << target.received();
    EXPECT_TRUE(capsLockOn()) << "the user's Caps Lock was not given back";
    EXPECT_TRUE(modifiersDown().empty());
}

TEST_F(X11TypingTest, LockKeyNamesOfTheTextStillWork) {
    struct Case {
        bool capsBefore;
        const char* text;
        const char* expected;
        bool capsAfter;
    } cases[] = {
        {false, "<CAPSLOCK>ab<CAPSLOCK>c", "ABc", false},
        {false, "<SHIFT_LOCK>ab<SHIFT_UNLOCK>c<CAPSLOCK_ON>d", "ABcD", true},
        {true, "<CAPSLOCK_OFF>ab<CAPSLOCK>c", "abC", true},
        // Already on: the name sends nothing, and the user's lock does not invert the text.
        {true, "<CAPSLOCK_ON>ab", "ab", true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string title = "Lock target " + std::to_string(++n);
        Target target(title, m_dir, *m_x11);
        setCapsLock(c.capsBefore);
        EXPECT_EQ(type(title, c.text), 0);
        EXPECT_TRUE(waitFor([&] { return target.received().first == c.expected; }, 2000))
            << target.received();
        EXPECT_EQ(capsLockOn(), c.capsAfter);
        EXPECT_TRUE(modifiersDown().empty());
    }
}

TEST_F(X11TypingTest, BringsTheTargetBackWhenItLostTheFront) {
    Target other("Other window", m_dir, *m_x11);
    Target target("Login form", m_dir, *m_x11);
    Process cli(typeArgs("Login form", "abc<DELAY 2500>déf<TAB>ghi✓<ENTER>"));
    ASSERT_TRUE(waitFor([&] { return target.received().first == "abc"; }, 5000))
        << target.received();
    // The user clicks into another window while the text waits.
    ASSERT_TRUE(m_x11->setForegroundWindow(other.handle()));
    EXPECT_EQ(cli.wait(), 0);
    ASSERT_TRUE(waitFor([&] { return target.received().enters == 1; }, 2000)) << target.received();
    const Received got = target.received();
    EXPECT_EQ(got.first, "abcdéf");
    EXPECT_EQ(got.second, "ghi✓");
    const Received elsewhere = other.received();
    EXPECT_EQ(elsewhere.first + elsewhere.second, "");
}

TEST_F(X11TypingTest, StopsWhenTheTargetClosesAndLeavesNoModifierDown) {
    Target other("Bystander", m_dir, *m_x11);
    Target target("Closing form", m_dir, *m_x11);
    Process cli(typeArgs("Closing form", "<SHIFT_LOCK>abc<DELAY 2500>def<TAB>ghi<ENTER>"));
    ASSERT_TRUE(waitFor([&] { return target.received().first == "ABC"; }, 5000))
        << target.received();
    EXPECT_FALSE(modifiersDown().empty()) << "Shift should be held by the text";
    target.close();
    EXPECT_EQ(cli.wait(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const Received elsewhere = other.received();
    EXPECT_EQ(elsewhere.first + elsewhere.second, "");
    EXPECT_EQ(elsewhere.enters, 0);
    EXPECT_TRUE(modifiersDown().empty());
}

TEST_F(X11TypingTest, CommandLineErrorsAreReported) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{VRX_CLI, "keys", "type", "abc"}, 2, "--title is required"},
        {{VRX_CLI, "keys", "type", "--title", "x", "--delay", "soon", "abc"}, 2, "--delay"},
        {{VRX_CLI, "keys", "type", "--title", "No such window anywhere", "abc"}, 1, "stopped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const fs::path err = m_dir / "stderr.txt";
        Process cli(c.args, err);
        EXPECT_EQ(cli.wait(), c.status);
        std::ifstream in(err);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find(c.message), std::string::npos) << text.str();
    }
}
