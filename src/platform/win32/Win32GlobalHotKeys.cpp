/*
 * Registers hot keys on a message-only window and queues the ids of presses as WM_HOTKEY arrives.
 * registered_ holds the ids this object owns. pressed_ keeps presses until takePressed drains it,
 * and the wake callback runs after each queued press.
 */
#include "platform/win32/Win32GlobalHotKeys.h"

#include <utility>

namespace vrx::platform {

Win32GlobalHotKeys::Win32GlobalHotKeys()
    : window_(win32::MessageWindow::Kind::MessageOnly,
              [this](UINT message, WPARAM wParam, LPARAM, LRESULT&) {
                  return onMessage(message, wParam);
              }) {}

Win32GlobalHotKeys::~Win32GlobalHotKeys() {
    unregisterAll();
}

bool Win32GlobalHotKeys::registerHotKey(int id, unsigned modifiers, unsigned virtualKey) {
    // The kMod* bits are Windows' MOD_* values. A key held down repeats: one press only.
    const UINT mods = (modifiers & (kModAlt | kModControl | kModShift | kModWin)) | MOD_NOREPEAT;
    if (!RegisterHotKey(window_.handle(), id, mods, virtualKey))
        return false; // held by another program, or reserved by the shell
    registered_.insert(id);
    return true;
}

void Win32GlobalHotKeys::unregisterHotKey(int id) {
    if (registered_.erase(id) != 0)
        UnregisterHotKey(window_.handle(), id);
}

void Win32GlobalHotKeys::unregisterAll() {
    for (int id : registered_)
        UnregisterHotKey(window_.handle(), id);
    registered_.clear();
    // Presses still queued for the removed ids are dropped too.
    pressed_.clear();
}

std::vector<int> Win32GlobalHotKeys::takePressed() {
    // Swaps in an empty list, so each press is handed out once.
    return std::exchange(pressed_, {});
}

bool Win32GlobalHotKeys::onMessage(UINT message, WPARAM wParam) {
    if (message != WM_HOTKEY)
        return false;
    const int id = static_cast<int>(wParam);
    // A WM_HOTKEY for an id no longer registered counts as handled but is not queued.
    if (registered_.count(id) == 0)
        return true;
    pressed_.push_back(id);
    if (wake_)
        wake_();
    return true;
}

} // namespace vrx::platform
