// Which desktop session the program is in, the Qt platform it asks for, and what it tells
// the user about auto-fill there.
#include "session/DesktopSession.h"

#include <gtest/gtest.h>

namespace {

using vrx::app::DesktopSession;

TEST(DesktopSession, FromDisplayVariables) {
    struct Case {
        const char* display;
        const char* wayland;
        DesktopSession expected;
    };
    const Case cases[] = {
        {":0", nullptr, DesktopSession::X11},
        {":0", "", DesktopSession::X11},
        {":0", "wayland-0", DesktopSession::XWayland},
        {nullptr, "wayland-0", DesktopSession::WaylandOnly},
        {"", "wayland-0", DesktopSession::WaylandOnly},
        {nullptr, nullptr, DesktopSession::None},
        {"", "", DesktopSession::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vrx::app::desktopSession(c.display, c.wayland), c.expected)
            << (c.display ? c.display : "(unset)") << " / " << (c.wayland ? c.wayland : "(unset)");
}

TEST(DesktopSession, XWaylandRunsOnTheX11PlatformAndSaysWhatItCannotReach) {
    EXPECT_EQ(vrx::app::preferredQtPlatform(DesktopSession::XWayland), "xcb");
    EXPECT_NE(vrx::app::autoFillNotice(DesktopSession::XWayland)
                  .find("native Wayland windows cannot receive typing"),
              std::string::npos);
}

TEST(DesktopSession, WaylandOnlyLeavesAutoFillOffWithTheReason) {
    const auto notice = vrx::app::autoFillNotice(DesktopSession::WaylandOnly);
    EXPECT_NE(notice.find("need an X11 session or XWayland"), std::string::npos) << notice;
    EXPECT_NE(notice.find("auto-fill is off"), std::string::npos) << notice;
    // Qt keeps its own choice there: forcing xcb without an X display would not start.
    EXPECT_EQ(vrx::app::preferredQtPlatform(DesktopSession::WaylandOnly), "");
}

TEST(DesktopSession, PlainX11NeedsNoNotice) {
    EXPECT_EQ(vrx::app::autoFillNotice(DesktopSession::X11), "");
    EXPECT_EQ(vrx::app::preferredQtPlatform(DesktopSession::X11), "");
}

} // namespace
