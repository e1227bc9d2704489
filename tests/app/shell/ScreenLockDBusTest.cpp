// On a private session bus (dbus-run-session): the screen saver's ActiveChanged signal, as
// another program sends it, reaches the watcher; "inactive" and unrelated signals do not.
#include "gui/ScreenLockWatcher.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using vrx::app::ScreenLockWatcher;

bool send(const QString& path, const QString& member, const QString& arg) {
    return QProcess::execute("dbus-send", {"--session", "--type=signal", path, member, arg}) == 0;
}

TEST(ScreenLockDBus, ScreenSaverActiveChangedLocks) {
    ScreenLockWatcher watcher;
    int locks = 0;
    QObject::connect(&watcher, &ScreenLockWatcher::screenLocked, [&] { ++locks; });
    const struct {
        const char* path;
        const char* member;
        const char* arg;
        int locks; // counted so far
    } signals_[] = {
        {"/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver.ActiveChanged",
         "boolean:false", 0},
        {"/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver.SomethingElse",
         "boolean:true", 0},
        {"/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver.ActiveChanged",
         "boolean:true", 1},
        {"/org/gnome/ScreenSaver", "org.gnome.ScreenSaver.ActiveChanged", "boolean:true", 2},
    };
    for (const auto& s : signals_) {
        ASSERT_TRUE(send(s.path, s.member, s.arg));
        if (s.locks > locks)
            EXPECT_TRUE(QTest::qWaitFor([&] { return locks == s.locks; }, 5'000)) << s.member;
        else
            QTest::qWait(300); // time for a wrong delivery to show
        EXPECT_EQ(locks, s.locks) << s.member << " " << s.arg;
    }
}

} // namespace
