#include "gui/HelpLauncher.h"

#include "common/AppPaths.h"
#include "gui/HelpViewer.h"
#include "session/HelpFiles.h"

#include <QDesktopServices>
#include <QPointer>
#include <QUrl>

#include <optional>

namespace vrx::app {

namespace {
std::optional<std::filesystem::path> gHelpDir;
QPointer<HelpViewer> gViewer;

QUrl urlOf(const std::filesystem::path& file) {
    return QUrl::fromLocalFile(QString::fromStdString(file.string()));
}
} // namespace

void HelpLauncher::setHelpDirectory(const std::filesystem::path& dir) {
    gHelpDir = dir;
}

std::filesystem::path HelpLauncher::helpDirectory() {
    if (!gHelpDir)
        gHelpDir = findHelpDirectory(currentExecutablePath().parent_path());
    return *gHelpDir;
}

HelpViewer* HelpLauncher::viewer() {
    return gViewer.data();
}

bool HelpLauncher::showHelp(std::string_view topic) {
    const auto dir = helpDirectory();
    const auto page = helpTopicFile(dir, topic);
    if (page.empty())
        return false;
    if (gViewer.isNull()) {
        gViewer = new HelpViewer(urlOf(helpTopicFile(dir, kHelpContents)));
        gViewer->setAttribute(Qt::WA_DeleteOnClose);
    }
    gViewer->showPage(urlOf(page));
    gViewer->show();
    gViewer->raise();
    gViewer->activateWindow();
    return true;
}

bool HelpLauncher::openWebsite() {
    const auto page = helpTopicFile(helpDirectory(), kHelpContents);
    return !page.empty() && QDesktopServices::openUrl(urlOf(page));
}

} // namespace vrx::app
