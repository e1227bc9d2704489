#include "gui/HotKeyNotifier.h"

#include <QSocketNotifier>
#include <QTimer>

namespace vrx::app {

HotKeyNotifier::HotKeyNotifier(std::unique_ptr<platform::GlobalHotKeys> keys, QObject* parent)
    : QObject(parent), keys_(std::move(keys)) {
    setObjectName(QStringLiteral("HotKeyNotifier"));
    if (keys_ && keys_->eventFd() >= 0) {
        notifier_ = new QSocketNotifier(keys_->eventFd(), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &HotKeyNotifier::readEvents);
    } else if (keys_) {
        // The presses come through the message loop: read them once the loop is back, not
        // inside the system's delivery.
        keys_->setWakeUp([this] {
            QMetaObject::invokeMethod(this, &HotKeyNotifier::readEvents, Qt::QueuedConnection);
        });
    }
}

HotKeyNotifier::~HotKeyNotifier() = default;

bool HotKeyNotifier::registerHotKey(int id, unsigned modifiers, unsigned virtualKey) {
    if (!keys_)
        return false;
    const bool ok = keys_->registerHotKey(id, modifiers, virtualKey);
    // Registering waits for the server, which may already have queued events that the
    // descriptor will not announce again.
    QTimer::singleShot(0, this, &HotKeyNotifier::readEvents);
    return ok;
}

void HotKeyNotifier::unregisterHotKey(int id) {
    if (keys_)
        keys_->unregisterHotKey(id);
}

void HotKeyNotifier::releaseAll() {
    released_ = true;
    if (notifier_)
        notifier_->setEnabled(false);
    if (keys_)
        keys_->unregisterAll();
}

void HotKeyNotifier::readEvents() {
    if (!keys_ || released_)
        return;
    // Take everything first: a handler may run a modal dialog with its own event loop,
    // which comes back here for the next events.
    const auto pressed = keys_->takePressed();
    for (int id : pressed)
        emit hotKeyPressed(id);
}

} // namespace vrx::app
