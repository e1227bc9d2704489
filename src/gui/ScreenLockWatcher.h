#pragma once

#include <QObject>

class QDBusPendingCallWatcher;

namespace vrx::app {

// Listens for the desktop session locking its screen. Linux: on D-Bus, the freedesktop screen
// saver's ActiveChanged(true) on the session bus and the login manager's Lock signal for this
// program's session on the system bus; either bus may be missing, then that source is silent.
// Windows: the session's lock notification.
class ScreenLockWatcher : public QObject {
    Q_OBJECT
public:
    explicit ScreenLockWatcher(QObject* parent = nullptr);

signals:
    void screenLocked();

private slots:
    void onActiveChanged(bool active);
    void onSessionLock();
    void onSessionFound(QDBusPendingCallWatcher* call);
};

} // namespace vrx::app
