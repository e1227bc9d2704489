#include "gui/ScreenLockWatcher.h"

#include "platform/win32/Win32SessionLock.h"

#include <memory>

namespace vrx::app {

namespace {

// Owns the session notification for as long as the watcher lives (as its child).
class SessionLockSource final : public QObject {
public:
    explicit SessionLockSource(ScreenLockWatcher* watcher)
        : QObject(watcher), lock_([watcher] { emit watcher->screenLocked(); }) {}

private:
    platform::Win32SessionLock lock_;
};

} // namespace

ScreenLockWatcher::ScreenLockWatcher(QObject* parent) : QObject(parent) {
    try {
        new SessionLockSource(this);
    } catch (const std::exception&) {
        // Without the notification the idle timer still locks.
    }
}

void ScreenLockWatcher::onActiveChanged(bool active) {
    if (active)
        emit screenLocked();
}

void ScreenLockWatcher::onSessionLock() {
    emit screenLocked();
}

void ScreenLockWatcher::onSessionFound(QDBusPendingCallWatcher*) {
    // Windows has no login manager to ask: the session notification is direct.
}

} // namespace vrx::app
