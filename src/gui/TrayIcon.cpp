/*
 * Owns a system-tray icon and its context menu, whose entries emit this object's signals. add()
 * and remove() show and hide the icon, and present_ makes repeated calls do nothing. action()
 * finds a menu entry by its exact text.
 */
#include "gui/TrayIcon.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

namespace vrx::app {

TrayIcon::TrayIcon(const QIcon& icon, QObject* parent)
    : QObject(parent), icon_(new QSystemTrayIcon(icon, this)), menu_(new QMenu) {
    setObjectName(QStringLiteral("TrayIcon"));
    menu_->addAction(QStringLiteral("Lock"), this, &TrayIcon::lockChosen);
    menu_->addAction(QStringLiteral("Open"), this, &TrayIcon::openChosen);
    menu_->addSeparator();
    menu_->addAction(QStringLiteral("WebSite"), this, &TrayIcon::websiteChosen);
    menu_->addAction(QStringLiteral("About"), this, &TrayIcon::aboutChosen);
    menu_->addSeparator();
    menu_->addAction(QStringLiteral("Exit"), this, &TrayIcon::exitChosen);
    icon_->setContextMenu(menu_);
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        // A double click opens the window; the right button brings up the menu by itself.
        if (r == QSystemTrayIcon::DoubleClick && present_)
            emit doubleClicked();
    });
}

TrayIcon::~TrayIcon() {
    icon_->hide();
    delete menu_;
}

void TrayIcon::add(const QString& tip) {
    if (present_)
        return;
    present_ = true;
    // The tooltip is cut to its first 63 characters.
    tip_ = tip.left(63);
    icon_->setToolTip(tip_);
    icon_->show();
}

void TrayIcon::remove() {
    if (!present_)
        return;
    present_ = false;
    tip_.clear();
    icon_->hide();
}

// Returns the first entry with that exact text, or null; separators have no text.
QAction* TrayIcon::action(const QString& text) const {
    for (QAction* a : menu_->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace vrx::app
