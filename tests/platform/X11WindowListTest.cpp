// Runs on a private X display with a window manager (see CMakeLists.txt). Makes its own
// windows with Xlib and looks at them through the X11 backend's window queries.
// gtest first: Xlib defines macros (None, Bool) that clash with its names.
#include <gtest/gtest.h>

#include "WaitFor.h"
#include "platform/x11/X11Platform.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

using vrx::platform::WindowHandle;
using vrx::platform::X11Platform;

using vrx::test::waitFor;

namespace {

// A top-level window of its own connection, as another program would have it.
class TestWindow {
public:
    TestWindow(Display* d, const std::string& utf8Title, const std::string& latin1Name,
               const char* resClass)
        : m_d(d) {
        // A plain 200 by 100 window on the root, created through the other connection, so it is
        // that client's window and not the backend's.
        m_w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 200, 100, 0, 0, 0);
        setTitle(utf8Title, latin1Name);
        // The class hint's name part is always "vrxtest" and its class part is resClass.
        // windowClassName must return the class part.
        XClassHint hint{const_cast<char*>("vrxtest"), const_cast<char*>(resClass)};
        XSetClassHint(d, m_w, &hint);
        XMapWindow(d, m_w);
        XSync(d, False);
    }
    ~TestWindow() { destroy(); }
    void setTitle(const std::string& utf8Title, const std::string& latin1Name) {
        // Empty strings leave the property unset. For example, a window given "" as its UTF-8
        // title has only WM_NAME, which exercises the Latin-1 fallback.
        if (!utf8Title.empty())
            XChangeProperty(m_d, m_w, XInternAtom(m_d, "_NET_WM_NAME", False),
                            XInternAtom(m_d, "UTF8_STRING", False), 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(utf8Title.data()),
                            static_cast<int>(utf8Title.size()));
        if (!latin1Name.empty())
            XChangeProperty(m_d, m_w, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(latin1Name.data()),
                            static_cast<int>(latin1Name.size()));
        XSync(m_d, False);
    }
    // Also waits until the window manager has let go of it: the next test's windows may
    // get the same ids, and a window manager still holding one would not take the new one.
    void destroy() {
        // Calling it a second time, for example from the destructor after an explicit destroy,
        // does nothing because m_w is already 0.
        if (!m_w)
            return;
        XDestroyWindow(m_d, m_w);
        XSync(m_d, False);
        const Window gone = m_w;
        m_w = 0;
        // Polls up to 300 times at 10 ms each, about 3 s, and then gives up silently.
        for (int i = 0; i < 300 && clientListHas(gone); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    WindowHandle handle() const { return m_w; }

private:
    bool clientListHas(Window w) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // Reads up to 4096 entries of the window manager's client list. Xlib hands format-32 data
        // back as an array of unsigned long, hence the cast below.
        XGetWindowProperty(m_d, DefaultRootWindow(m_d), XInternAtom(m_d, "_NET_CLIENT_LIST", False),
                           0, 4096, False, XA_WINDOW, &type, &format, &count, &after, &data);
        bool found = false;
        for (unsigned long i = 0; data && i < count; ++i)
            found = found || reinterpret_cast<unsigned long*>(data)[i] == w;
        if (data)
            XFree(data);
        return found;
    }

    Display* m_d;
    Window m_w = 0;
};

// Asks the backend for a fresh list on each call, so it reflects the moment of the call.
bool listed(X11Platform& x11, WindowHandle w) {
    auto all = x11.topLevelWindows();
    return std::find(all.begin(), all.end(), w) != all.end();
}

class X11WindowListTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X display";
        // A second connection owns the test windows, as another program's would. The X11Platform
        // under test opens its own connection.
        m_other = XOpenDisplay(nullptr);
        ASSERT_NE(m_other, nullptr);
    }
    void TearDown() override {
        if (m_other)
            XCloseDisplay(m_other);
    }
    Display* m_other = nullptr;
};

} // namespace

TEST_F(X11WindowListTest, TitlesAreWholeUtf8WithLatin1FallbackAndClassIsTheClassPart) {
    // More than 300 characters, with a non-ASCII dash and a check mark, so a clipped or byte-wise
    // Latin-1 reading would not match.
    const std::string longTitle = "Anmeldung – " + std::string(300, 'x') + " ✓";
    TestWindow utf8(m_other, longTitle, "ignored", "FirstClass");
    // "\xe9" is a single Latin-1 byte in WM_NAME. The backend must turn it into UTF-8, as the
    // expected "Café login" shows.
    TestWindow latin1(m_other, "", "Caf\xe9 login", "SecondClass");
    X11Platform x11;
    ASSERT_TRUE(
        waitFor([&] { return listed(x11, utf8.handle()) && listed(x11, latin1.handle()); }, 3000));
    EXPECT_EQ(x11.windowText(utf8.handle()), longTitle);
    EXPECT_EQ(x11.windowText(latin1.handle()), "Café login");
    EXPECT_EQ(x11.windowClassName(utf8.handle()), "FirstClass");
    EXPECT_EQ(x11.windowClassName(latin1.handle()), "SecondClass");
    // A plain Xlib window has no child windows with text, so the list is empty.
    EXPECT_TRUE(x11.childWindowTexts(utf8.handle()).empty());
}

TEST_F(X11WindowListTest, ListFollowsTitleChangesAndClosedWindowsAtOnce) {
    TestWindow a(m_other, "Before", "", "A");
    TestWindow b(m_other, "Other", "", "B");
    X11Platform x11;
    ASSERT_TRUE(waitFor([&] { return listed(x11, a.handle()) && listed(x11, b.handle()); }, 3000));
    EXPECT_EQ(x11.windowText(a.handle()), "Before");

    // Every query answers for the moment it is made, without waiting.
    a.setTitle("After", "");
    // The result is unused; after the title change the query itself must not need any prior
    // refresh.
    x11.topLevelWindows();
    EXPECT_EQ(x11.windowText(a.handle()), "After");
    b.destroy();
    // destroy has already waited for the window manager to drop the window, and the backend must
    // not report it from an older list.
    EXPECT_FALSE(listed(x11, b.handle()));
    EXPECT_TRUE(listed(x11, a.handle()));
}

TEST_F(X11WindowListTest, ActivationWaitsUntilTheWindowIsInFront) {
    TestWindow a(m_other, "First", "", "A");
    TestWindow b(m_other, "Second", "", "B");
    X11Platform x11;
    ASSERT_TRUE(waitFor([&] { return listed(x11, a.handle()) && listed(x11, b.handle()); }, 3000));
    // Going back to a after b checks that activation also works for a window that was in front
    // before.
    for (const TestWindow* w : {&a, &b, &a}) {
        ASSERT_TRUE(x11.setForegroundWindow(w->handle()));
        EXPECT_EQ(x11.foregroundWindow(), w->handle());
    }
    a.destroy();
    // Activating a destroyed window reports failure rather than success.
    EXPECT_FALSE(x11.setForegroundWindow(a.handle()));
}

TEST(X11PlatformWithoutDisplay, SaysWhyInsteadOfTypingNothing) {
    struct Case {
        const char* wayland;
        const char* expectedWord;
    } cases[] = {{"wayland-0", "Wayland"}, {nullptr, "DISPLAY"}};
    // The value is copied into a string before unsetenv, because later setenv or unsetenv calls
    // may invalidate the pointer that getenv returned.
    const char* saved = std::getenv("DISPLAY");
    const std::string display = saved ? saved : "";
    for (const auto& c : cases) {
        unsetenv("DISPLAY");
        if (c.wayland)
            setenv("WAYLAND_DISPLAY", c.wayland, 1);
        else
            unsetenv("WAYLAND_DISPLAY");
        // Construction must throw X11Unavailable. If it does not, the ADD_FAILURE line runs and
        // records the failure.
        try {
            X11Platform x11;
            ADD_FAILURE() << "no error without a display";
        } catch (const vrx::platform::x11::X11Unavailable& e) {
            // With WAYLAND_DISPLAY set, the message must name Wayland; otherwise it must name
            // DISPLAY.
            EXPECT_NE(std::string(e.what()).find(c.expectedWord), std::string::npos) << e.what();
        }
    }
    unsetenv("WAYLAND_DISPLAY");
    // DISPLAY is restored only when it was non-empty. WAYLAND_DISPLAY is left unset either way.
    if (!display.empty())
        setenv("DISPLAY", display.c_str(), 1);
}
