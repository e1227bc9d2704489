#pragma once

#include <filesystem>
#include <string>

namespace vrx::app {

// The session's state beside the open password file. MainWindow owns the one instance and
// hands it by reference to the flows that need it; there is no global, so tests and the
// command-line tool can keep several sessions side by side. Which file is open and who is
// signed in is the password file's own state (store::PasswordFile), never a copy here.
struct OpenFileState {
    std::filesystem::path workspace; // set at start-up, never changed afterwards
    bool locked = false;             // hidden in the tray; the access password is needed
};

} // namespace vrx::app
