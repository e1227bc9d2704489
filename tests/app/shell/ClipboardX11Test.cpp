// On a real X display, read by another program (xclip): a secret the program put on the
// clipboard is there with the hint that clipboard managers skip, and gone after its time.
#include "gui/ClipboardGuard.h"

#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using vrx::app::ClipboardGuard;

// Runs xclip while this program's event loop serves the clipboard it owns.
QString xclip(const QStringList& args) {
    QProcess p;
    p.start("xclip", args);
    if (!p.waitForStarted(5'000))
        return "<xclip did not start>";
    if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 10'000))
        return "<xclip did not end>";
    return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

TEST(ClipboardX11, AnotherProgramReadsTheSecretUntilItsTimeIsUp) {
    ClipboardGuard guard;
    guard.putSecret("Pw-4711 €", std::chrono::milliseconds(1'500));
    EXPECT_EQ(xclip({"-o", "-selection", "clipboard"}), "Pw-4711 €");
    EXPECT_TRUE(xclip({"-o", "-selection", "clipboard", "-t", "TARGETS"})
                    .contains(ClipboardGuard::kHintFormat));
    EXPECT_EQ(xclip({"-o", "-selection", "clipboard", "-t", ClipboardGuard::kHintFormat}),
              "secret");

    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            return xclip({"-o", "-selection", "clipboard"}).isEmpty();
        },
        10'000));
}

TEST(ClipboardX11, WhatAnotherProgramCopiedSinceIsLeftAlone) {
    ClipboardGuard guard;
    guard.putSecret("Pw-4711", std::chrono::milliseconds(800));
    QProcess copy;
    // In the foreground (-quiet), so that it can be stopped here.
    copy.start("xclip", {"-i", "-selection", "clipboard", "-quiet"});
    ASSERT_TRUE(copy.waitForStarted(5'000));
    copy.write("the user's own text");
    copy.closeWriteChannel();
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return QGuiApplication::clipboard()->text() == "the user's own text"; }, 10'000));
    QTest::qWait(1'500); // past the secret's time
    EXPECT_EQ(xclip({"-o", "-selection", "clipboard"}), "the user's own text");
    copy.kill();
    copy.waitForFinished(5'000);
}

} // namespace
