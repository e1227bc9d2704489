#include "gui/ScreenLockWatcher.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <unistd.h>

namespace vrx::app {

namespace {

constexpr const char* kLogin1 = "org.freedesktop.login1";

} // namespace

ScreenLockWatcher::ScreenLockWatcher(QObject* parent) : QObject(parent) {
    // Any sender on the session bus is heard: a false "active" only locks, which is safe,
    // and desktops publish the interface under their own names (GNOME, KDE, xscreensaver).
    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected()) {
        for (const char* iface : {"org.freedesktop.ScreenSaver", "org.gnome.ScreenSaver"})
            session.connect(QString(), QString(), iface, "ActiveChanged", this,
                            SLOT(onActiveChanged(bool)));
    }

    // The login manager names sessions by object path; ask for ours without blocking.
    QDBusConnection system = QDBusConnection::systemBus();
    if (!system.isConnected())
        return;
    const QByteArray id = qgetenv("XDG_SESSION_ID");
    QDBusMessage ask =
        id.isEmpty()
            ? QDBusMessage::createMethodCall(kLogin1, "/org/freedesktop/login1",
                                             "org.freedesktop.login1.Manager", "GetSessionByPID")
            : QDBusMessage::createMethodCall(kLogin1, "/org/freedesktop/login1",
                                             "org.freedesktop.login1.Manager", "GetSession");
    if (id.isEmpty())
        ask << static_cast<uint>(::getpid());
    else
        ask << QString::fromUtf8(id);
    auto* call = new QDBusPendingCallWatcher(system.asyncCall(ask, 5'000), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &ScreenLockWatcher::onSessionFound);
}

void ScreenLockWatcher::onSessionFound(QDBusPendingCallWatcher* call) {
    call->deleteLater();
    const QDBusPendingReply<QDBusObjectPath> reply = *call;
    if (reply.isError())
        return; // not in a login session (a service, a test): nothing to hear
    QDBusConnection::systemBus().connect(kLogin1, reply.value().path(),
                                         "org.freedesktop.login1.Session", "Lock", this,
                                         SLOT(onSessionLock()));
}

void ScreenLockWatcher::onActiveChanged(bool active) {
    if (active)
        emit screenLocked();
}

void ScreenLockWatcher::onSessionLock() {
    emit screenLocked();
}

} // namespace vrx::app
