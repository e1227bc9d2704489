#pragma once

#include <QObject>

class QSocketNotifier;

namespace vrx::app {

// Turns SIGTERM, SIGINT and SIGHUP into quitRequested() in the event loop, so that a
// logout, `kill` or Ctrl+C ends the program through its exit actions. One per process.
// Windows has no such signals (there the toolkit's aboutToQuit covers the session's end).
class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override; // gives the signals back to their default handling

signals:
    void quitRequested(int signalNumber);

private:
    void readPipe();
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace vrx::app
