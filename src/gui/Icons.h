#pragma once

#include <QIcon>

namespace vrx::app {

// The program's own icons, drawn with QPainter so that they stay sharp at any scale and
// need no image files. The application icon is also installed as vaultrix.svg for the
// desktop; both show the same shield with a keyhole.
namespace Icons {
enum class Kind {
    App,      // shield with a keyhole
    Root,     // the "My Passwords: " node: a stack of folders
    Group,    // folder
    Item,     // key
    AddUser,  // person with a plus
    Open,     // open folder
    Add,      // plus
    Delete,   // cross
    Modify,   // pencil
    Generate, // dice
    Setting,  // gear
    Help,     // question mark
    Lock,     // padlock
    Minimize, // bar
    Close,    // x
    Eye,      // show password
    EyeOff,   // hide password
    Backup,   // arrow into a box
    Search,   // magnifier
};
QIcon icon(Kind kind);
} // namespace Icons

} // namespace vrx::app
