#pragma once

#include "platform/Autostart.h"
#include "session/Settings.h"

#include <QWidget>
#include <filesystem>

class QCheckBox;
class QPushButton;
class QSpinBox;

namespace vrx::app {

// Options page "System": the four flags of setting.set, the autostart entry, how long a
// copied secret stays on the clipboard and after how many idle minutes the program locks.
// "Apply" (1064) is enabled by a click on any box and disabled again once everything was
// stored; when the flags or the autostart entry could not be written it stays enabled.
class SystemPage : public QWidget {
    Q_OBJECT
public:
    SystemPage(Settings& settings, Autostart& autostart, std::filesystem::path executable,
               QWidget* parent = nullptr);

    void apply();

private:
    Settings& settings_;
    Autostart& autostart_;
    std::filesystem::path executable_;
    QCheckBox* loadFile_;
    QCheckBox* autoBackup_;
    QCheckBox* startup_;
    QCheckBox* clearClip_;
    QSpinBox* clipboardSeconds_;
    QSpinBox* autoLockMinutes_;
    QPushButton* apply_;
};

} // namespace vrx::app
