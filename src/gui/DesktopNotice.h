#pragma once

#include <string>

class QMenu;
class QWidget;

namespace vrx::app {

// Tells the user once, in a box beside the main window (not modal: the program goes on),
// what this desktop session keeps auto-fill from doing, writes the same line to the
// standard error, and adds "Auto-Fill on This Desktop" to the Help menu to read it again.
// Nothing happens for an empty notice.
void announceAutoFillNotice(const std::string& notice, QWidget* window, QMenu* helpMenu);

} // namespace vrx::app
