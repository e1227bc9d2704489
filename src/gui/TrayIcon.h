#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace vrx::app {

// The notification-area icon of the main window and its menu. It exists only while the
// window is hidden: add() when the window goes into the notification area, remove() when it
// comes back. Without a notification area the icon is still "present" as far as the program
// is concerned (so the states stay the same); nothing is shown and nothing is reported.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kTipLocked = "Double click to open window";
    static constexpr const char* kTipVaultrix = "Vaultrix";

    TrayIcon(const QIcon& icon, QObject* parent = nullptr);
    ~TrayIcon() override;

    // Adds the icon with `tip` (at most 63 characters are kept). Adding it while it is there
    // already changes nothing, not even the tip.
    void add(const QString& tip);
    // Removes the icon; nothing happens when there is none.
    void remove();
    bool isPresent() const { return present_; }
    QString tip() const { return tip_; }

    QMenu* menu() const { return menu_; }
    // The menu entry with that text ("Lock", "Open", "WebSite", "About", "Exit").
    QAction* action(const QString& text) const;

signals:
    void lockChosen();
    void openChosen();
    void websiteChosen();
    void aboutChosen();
    void exitChosen();
    void doubleClicked();

private:
    QSystemTrayIcon* icon_;
    QMenu* menu_;
    bool present_ = false;
    QString tip_;
};

} // namespace vrx::app
