#pragma once

#include <string>
#include <string_view>

// Helpers for the Windows files only: the program is UTF-8 inside, the Windows API is UTF-16.
namespace vrx::win32 {

// A byte that starts no valid UTF-8 sequence is taken as a Windows-1252 character, as
// everywhere in the program, so no name is ever cut short.
std::wstring wideFromUtf8(std::string_view utf8);
std::string utf8FromWide(std::wstring_view wide);

// Sets errno from GetLastError(), so that callers report it with std::strerror.
void setErrnoFromLastError();

// The string form of the current user's security identifier ("S-1-5-21-..."); empty when
// it cannot be read.
std::wstring currentUserSid();

} // namespace vrx::win32
