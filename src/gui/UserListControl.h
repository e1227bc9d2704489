#pragma once

namespace vrx::app {

// What the options dialog's "User List" page needs of the main window's user list
// (UserHistoryCombo). The main window passes an adapter that forwards to its combo and
// application profile.
class UserListControl {
public:
    virtual ~UserListControl() = default;
    // Keep at most n names; names beyond them go at once.
    virtual void SetMaxHistoryItems(int n) = 0;
    // Empty the list and delete its keys from the application profile.
    virtual void ClearHistory() = 0;
};

} // namespace vrx::app
