/*
 * Records the time of the last input and asks for a lock when the idle limit passes or the screen
 * locks. A five-second timer calls tick() while a limit is set.
 */
#include "gui/AutoLock.h"

#include <QEvent>

#include <algorithm>

namespace vrx::app {

namespace {
// How often the idle time is looked at: a lock comes at most this late.
constexpr std::chrono::milliseconds kTickInterval{5'000};
} // namespace

AutoLock::AutoLock(QObject* parent) : QObject(parent), lastActivity_(Clock::now()) {
    ticker_.setInterval(kTickInterval);
    connect(&ticker_, &QTimer::timeout, this, [this] { tick(Clock::now()); });
}

void AutoLock::setIdleLimit(std::chrono::milliseconds limit) {
    // A negative limit clamps to zero, which stops the timer. The idle time starts again, so a new
    // limit counts from now.
    limit_ = std::max(limit, std::chrono::milliseconds{0});
    lastActivity_ = Clock::now();
    if (limit_.count() > 0)
        ticker_.start();
    else
        ticker_.stop();
}

void AutoLock::activity(Clock::time_point now) {
    // max keeps an older timestamp from moving the idle start back.
    lastActivity_ = std::max(lastActivity_, now);
}

void AutoLock::tick(Clock::time_point now) {
    if (limit_.count() == 0 || now - lastActivity_ < limit_)
        return;
    // E.g. limit 5 min, last input at 0:00: a tick at 4:58 returns, a tick at 5:03 emits, and the
    // next request comes no sooner than 10:03.
    lastActivity_ = now;
    emit lockRequested();
}

void AutoLock::screenLockChanged(bool locked) {
    if (locked)
        emit lockRequested();
}

bool AutoLock::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        activity(Clock::now());
        break;
    default:
        break;
    }
    // Input is noted but never consumed.
    return QObject::eventFilter(watched, event);
}

} // namespace vrx::app
