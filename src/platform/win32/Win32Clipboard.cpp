#include "platform/win32/Win32Clipboard.h"

#include <windows.h>

namespace vrx::platform {

bool clearWin32Clipboard() {
    // Another program may have it open for a moment; try a few times.
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (OpenClipboard(nullptr)) {
            const bool emptied = EmptyClipboard() != 0;
            CloseClipboard();
            return emptied;
        }
        Sleep(20);
    }
    return false;
}

std::vector<ClipboardMark> secretClipboardMarks() {
    const std::string zero(4, '\0'); // a DWORD 0: "no"
    return {
        {"ExcludeClipboardContentFromMonitorProcessing", std::string(1, '\0')},
        {"CanIncludeInClipboardHistory", zero},
        {"CanUploadToCloudClipboard", zero},
    };
}

} // namespace vrx::platform
