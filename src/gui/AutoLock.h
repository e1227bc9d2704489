#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

namespace vrx::app {

// Decides when the program locks by itself: after a number of minutes without keyboard or
// mouse input to the program, and at once when the desktop session locks its screen.
// Installed as an event filter on the application it sees the input; a timer ticks the
// idle check. Tests drive activity(), tick() and screenLockChanged() with times of their own.
class AutoLock : public QObject {
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;

    explicit AutoLock(QObject* parent = nullptr);

    // Idle time after which lockRequested() is emitted; zero switches the idle lock off.
    void setIdleLimit(std::chrono::milliseconds limit);
    std::chrono::milliseconds idleLimit() const { return limit_; }

    // Input at `now`: the idle time starts again.
    void activity(Clock::time_point now);
    // The idle check at `now`. A lock request starts the idle time again, so a lock that
    // could not happen yet (a dialog is open) is asked for again one limit later.
    void tick(Clock::time_point now);
    // The session's screen lock went on (true) or off.
    void screenLockChanged(bool locked);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void lockRequested();

private:
    std::chrono::milliseconds limit_{0};
    Clock::time_point lastActivity_;
    QTimer ticker_;
};

} // namespace vrx::app
