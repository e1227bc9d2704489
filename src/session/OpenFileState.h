#pragma once

#include <filesystem>
#include <string>

namespace vrx::app {

// What is open in this session. MainWindow owns the one instance and hands it by reference to
// the flows that need it; there is no global, so tests and the command-line tool can keep
// several sessions side by side.
struct OpenFileState {
    std::filesystem::path workspace;   // set at start-up, never changed afterwards
    std::filesystem::path currentFile; // the open password file; empty when none is open
    std::string currentUser;           // the signed-in owner; empty when nobody is signed in
    bool locked = false;               // hidden in the tray; the access password is needed
};

} // namespace vrx::app
