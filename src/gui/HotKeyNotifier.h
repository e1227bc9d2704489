#pragma once

#include "platform/GlobalHotKeys.h"

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace vrx::app {

// Brings the presses of global hot keys into the Qt event loop: watches the hot keys'
// descriptor (or is woken by them when they have none) and reports each press as
// hotKeyPressed(id).
class HotKeyNotifier : public QObject {
    Q_OBJECT
public:
    // `keys` may be null (no desktop to grab keys on): then nothing is ever registered.
    explicit HotKeyNotifier(std::unique_ptr<platform::GlobalHotKeys> keys,
                            QObject* parent = nullptr);
    ~HotKeyNotifier() override;

    // False when the key cannot be had (held by another program, or no hot keys at all).
    bool registerHotKey(int id, unsigned modifiers, unsigned virtualKey);
    void unregisterHotKey(int id);
    // Releases every hot key; later presses are not reported.
    void releaseAll();

signals:
    void hotKeyPressed(int id);

private:
    void readEvents();

    std::unique_ptr<platform::GlobalHotKeys> keys_;
    QSocketNotifier* notifier_ = nullptr;
    bool released_ = false;
};

} // namespace vrx::app
