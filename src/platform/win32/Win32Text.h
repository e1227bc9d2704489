#pragma once

#include <string>
#include <string_view>

namespace vrx::platform::win32 {

// UTF-8 inside the program, UTF-16 at the Windows API. Invalid sequences become U+FFFD.
std::wstring toWide(std::string_view utf8);
std::string fromWide(std::wstring_view utf16);

} // namespace vrx::platform::win32
