#pragma once

#include <string>
#include <vector>

namespace vrx::platform {

// Empties the Windows clipboard, whoever put the content there. False when the clipboard
// stayed busy (another program holding it open).
bool clearWin32Clipboard();

// A registered clipboard format and the bytes it carries.
struct ClipboardMark {
    std::string format;
    std::string bytes;
};

// The formats that keep a secret out of Windows' clipboard history, its cloud clipboard and
// clipboard monitors, to be put beside the text.
std::vector<ClipboardMark> secretClipboardMarks();

} // namespace vrx::platform
