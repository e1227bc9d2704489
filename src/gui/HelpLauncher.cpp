#include "gui/HelpLauncher.h"

#include "common/AppPaths.h"
#include "gui/HelpViewer.h"
#include "session/HelpFiles.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QPointer>
#include <QScreen>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace vrx::app {

namespace {
std::optional<std::filesystem::path> gHelpDir;
QPointer<HelpViewer> gViewer;

QUrl urlOf(const std::filesystem::path& file) {
    return QUrl::fromLocalFile(QString::fromStdString(file.string()));
}

// A modal dialog blocks every window that is not its own. Help asked for from inside one
// (the item editor, the sequence editor) therefore becomes a window of that dialog: above
// it, usable beside it; when the dialog closes, the help window moves on to the next one
// out, or stands alone again.
void attachTo(HelpViewer* viewer, QWidget* owner) {
    if (viewer->parentWidget() == owner)
        return;
    const bool wasVisible = viewer->isVisible();
    const QRect frame = viewer->geometry();
    viewer->setParent(owner, viewer->windowFlags() | Qt::Window);
    viewer->setGeometry(frame);
    if (auto* dialog = qobject_cast<QDialog*>(owner)) {
        QObject::connect(dialog, &QDialog::finished, viewer, [viewer, dialog] {
            if (viewer->parentWidget() != dialog)
                return;
            QWidget* next = QApplication::activeModalWidget();
            attachTo(viewer, next == dialog ? nullptr : next);
        });
    }
    if (wasVisible)
        viewer->show();
}

// The help window lies inside the screen's free area, over the dialog or window it was
// asked from.
void placeOnScreen(HelpViewer* viewer, const QWidget* over) {
    QScreen* screen = over != nullptr ? over->screen() : viewer->screen();
    if (screen == nullptr)
        return;
    const QRect free = screen->availableGeometry();
    const QSize size = viewer->size().boundedTo(free.size() * 9 / 10);
    viewer->resize(size);
    QRect frame(QPoint(), size);
    frame.moveCenter(over != nullptr ? over->window()->geometry().center() : free.center());
    frame.moveLeft(std::clamp(frame.left(), free.left(), free.right() - frame.width()));
    frame.moveTop(std::clamp(frame.top(), free.top(), free.bottom() - frame.height()));
    viewer->move(frame.topLeft());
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
    QWidget* modal = QApplication::activeModalWidget();
    if (gViewer.isNull()) {
        gViewer = new HelpViewer(urlOf(helpTopicFile(dir, kHelpContents)));
        gViewer->setAttribute(Qt::WA_DeleteOnClose);
        placeOnScreen(gViewer, modal != nullptr ? modal : QApplication::activeWindow());
    }
    attachTo(gViewer, modal);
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
