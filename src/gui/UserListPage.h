#pragma once

#include "gui/UserListControl.h"
#include "session/Settings.h"

#include <QWidget>

class QPushButton;
class QSpinBox;

namespace vrx::app {

// Options page "User List": how many names the main window's user list keeps ("UserLength",
// 1 to 10) and clearing that list. "Apply" is always enabled.
class UserListPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinLength = 1;
    static constexpr int kMaxLength = 10;

    UserListPage(Settings& settings, UserListControl& userList, QWidget* parent = nullptr);

    void apply();
    void clearHistory();

private:
    Settings& settings_;
    UserListControl& userList_;
    QSpinBox* length_;
};

} // namespace vrx::app
