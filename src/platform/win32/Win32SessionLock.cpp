/*
 * Calls onLock when this session locks. A hidden message window receives WM_WTSSESSION_CHANGE once
 * WTSRegisterSessionNotification succeeds, and the destructor unregisters only if that
 * registration succeeded.
 */
#include "platform/win32/Win32SessionLock.h"

#include <wtsapi32.h>

namespace vrx::platform {

Win32SessionLock::Win32SessionLock(std::function<void()> onLock)
    : onLock_(std::move(onLock)),
      window_(win32::MessageWindow::Kind::Hidden,
              [this](UINT message, WPARAM wParam, LPARAM, LRESULT&) {
                  // Other messages and other session changes return false, so they are not treated
                  // as handled here.
                  if (message != WM_WTSSESSION_CHANGE || wParam != WTS_SESSION_LOCK)
                      return false;
                  if (onLock_)
                      onLock_();
                  return true;
              }) {
    registered_ = WTSRegisterSessionNotification(window_.handle(), NOTIFY_FOR_THIS_SESSION) != 0;
}

Win32SessionLock::~Win32SessionLock() {
    if (registered_)
        WTSUnRegisterSessionNotification(window_.handle());
}

} // namespace vrx::platform
