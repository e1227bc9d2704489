/*
 * Qt tests for HelpLauncher, which shows help topics in one shared HelpViewer window, and for the
 * about dialog. Showing a topic reuses that window and loads the topic's file URL; without pages,
 * or for a missing topic, nothing opens. openWebsite hands the start page to the desktop URL
 * handler, replaced here by UrlCatcher, and help opened from modal dialogs is parented to the
 * innermost one and moves outward as they close.
 */
#include "gui/HelpLauncher.h"
#include "QtTestApp.h"
#include "gui/AboutDialog.h"
#include "gui/HelpViewer.h"
#include "session/HelpFiles.h"

#include "BuildInfo.h"

#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QUrl>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace vrx;
using namespace vrx::app;

namespace {

const fs::path kPages = fs::path(VRX_SOURCE_DIR) / "help";

// Stands in for the desktop's browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every URL handed to the handler, in arrival order.
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

class HelpLauncherTest : public ::testing::Test {
protected:
    void SetUp() override { test::qtApp(); }
    void TearDown() override {
        // The viewer is static state of HelpLauncher; deleting it and removing the file handler
        // keeps one test's window and catcher from reaching the next.
        delete HelpLauncher::viewer();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }
};

QUrl pageUrl(std::string_view topic) {
    // The expected page is helpTopicFile over the source pages, turned into a local file URL.
    return QUrl::fromLocalFile(QString::fromStdString(helpTopicFile(kPages, topic).string()));
}

} // namespace

TEST_F(HelpLauncherTest, ShowsEachTopicInOneHelpWindow) {
    HelpLauncher::setHelpDirectory(kPages);
    for (auto topic : {kHelpContents, kHelpAutoComplete, kHelpAutoComSequence}) {
        ASSERT_TRUE(HelpLauncher::showHelp(topic)) << topic;
        ASSERT_NE(HelpLauncher::viewer(), nullptr);
        EXPECT_TRUE(HelpLauncher::viewer()->isVisible());
        EXPECT_EQ(HelpLauncher::viewer()->currentPage(), pageUrl(topic)) << topic;
    }
    int viewers = 0;
    // Counting top-level HelpViewer widgets proves each topic reused the one window.
    for (auto* w : QApplication::topLevelWidgets())
        viewers += qobject_cast<HelpViewer*>(w) != nullptr;
    EXPECT_EQ(viewers, 1);
}

TEST_F(HelpLauncherTest, WithoutThePagesNothingIsShown) {
    HelpLauncher::setHelpDirectory({});
    EXPECT_FALSE(HelpLauncher::showHelp(kHelpContents));
    EXPECT_FALSE(HelpLauncher::showHelp(kHelpAutoComplete));
    UrlCatcher browser;
    // setUrlHandler calls browser.open by slot name for every file URL, so no real browser starts.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "open");
    EXPECT_FALSE(HelpLauncher::openWebsite());
    EXPECT_TRUE(browser.urls.isEmpty());
    EXPECT_EQ(HelpLauncher::viewer(), nullptr);
    for (auto* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();

    // A missing topic page behaves the same while the rest of the help is there.
    HelpLauncher::setHelpDirectory(kPages);
    EXPECT_FALSE(HelpLauncher::showHelp("How to use\\Nowhere.htm"));
    // A failed topic does not create the window either.
    EXPECT_EQ(HelpLauncher::viewer(), nullptr);
}

TEST_F(HelpLauncherTest, WebsiteOpensTheStartPageInTheDesktopBrowser) {
    HelpLauncher::setHelpDirectory(kPages);
    UrlCatcher browser;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "open");
    EXPECT_TRUE(HelpLauncher::openWebsite());
    ASSERT_EQ(browser.urls.size(), 1);
    EXPECT_EQ(browser.urls.front(), pageUrl(kHelpContents));
}

TEST_F(HelpLauncherTest, HelpFromInsideDialogsBelongsToTheInnermostAndOutlivesThem) {
    HelpLauncher::setHelpDirectory(kPages);
    // The item editor and, inside it, the sequence editor, each in its own modal loop.
    QDialog editor;
    editor.setWindowModality(Qt::ApplicationModal);
    editor.show();
    ASSERT_TRUE(HelpLauncher::showHelp(kHelpAutoComplete));
    HelpViewer* viewer = HelpLauncher::viewer();
    ASSERT_NE(viewer, nullptr);
    // Only a window of the modal dialog itself is free to use beside it.
    EXPECT_EQ(viewer->parentWidget(), &editor);
    EXPECT_TRUE(viewer->isWindow());
    EXPECT_TRUE(viewer->isVisible());
    const QRect free = viewer->screen()->availableGeometry();
    // The window must fit within the screen's available area; its size is printed on failure.
    EXPECT_TRUE(free.contains(viewer->geometry()))
        << viewer->geometry().width() << "x" << viewer->geometry().height();

    QDialog sequenceEditor(&editor);
    sequenceEditor.setWindowModality(Qt::ApplicationModal);
    sequenceEditor.show();
    ASSERT_TRUE(HelpLauncher::showHelp(kHelpAutoComSequence));
    EXPECT_EQ(HelpLauncher::viewer(), viewer); // still the one help window
    // Opened again from the inner dialog, the window is reparented to it.
    EXPECT_EQ(viewer->parentWidget(), &sequenceEditor);

    // As each dialog closes, the help window moves out to the next one, then stands alone.
    sequenceEditor.done(QDialog::Accepted);
    EXPECT_EQ(viewer->parentWidget(), &editor);
    EXPECT_TRUE(viewer->isVisible());
    editor.done(QDialog::Rejected);
    // After the last dialog closes the window has no parent yet stays open on its last page.
    EXPECT_EQ(viewer->parentWidget(), nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->currentPage(), pageUrl(kHelpAutoComSequence));
}

TEST_F(HelpLauncherTest, AboutNamesProductVersionAndBuild) {
    AboutDialog about;
    auto text = [&](const char* name) {
        auto* label = about.findChild<QLabel*>(QString::fromLatin1(name));
        // A missing label yields an empty string, so the checks fail instead of dereferencing
        // null.
        return label ? label->text() : QString();
    };
    EXPECT_EQ(text("productName"), QStringLiteral("Vaultrix"));
    EXPECT_EQ(text("productVersion"), QStringLiteral("Version 2.2.3"));
    EXPECT_TRUE(text("buildId").contains(QLatin1String(kBuildId)));
    // An empty build id would make the contains check pass on any text.
    EXPECT_FALSE(QString::fromLatin1(kBuildId).isEmpty());
}

#include "HelpLauncherTest.moc"
