/*
 * Converts text between the program's UTF-8 strings and the UTF-16 wide strings of the Windows
 * API, maps the thread's last Windows error onto an errno value, and reads the current user's
 * security identifier as text. The converters walk one code point at a time with decodeUtf8Char
 * and encodeUtf8, splitting code points above 0xFFFF into surrogate pairs and joining such pairs
 * back.
 */
#include "common/win32/Win32Text.h"

#include "common/Utf8.h"

#include <windows.h>

#include <cerrno>
#include <memory>
#include <sddl.h>

namespace vrx::win32 {

std::wstring wideFromUtf8(std::string_view utf8) {
    std::wstring out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Utf8Char c = decodeUtf8Char(utf8, pos);
        pos += c.length;
        // Example: U+1F600 gives v = 0xF600, so the high unit is 0xD800 + 0x3D = 0xD83D and the
        // low unit is 0xDC00 + 0x200 = 0xDE00.
        if (c.codePoint >= 0x10000) {
            const char32_t v = c.codePoint - 0x10000;
            out += static_cast<wchar_t>(0xD800 + (v >> 10));
            out += static_cast<wchar_t>(0xDC00 + (v & 0x3FF));
        } else {
            out += static_cast<wchar_t>(c.codePoint);
        }
    }
    return out;
}

std::string utf8FromWide(std::wstring_view wide) {
    std::string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        // Going through char16_t keeps each unit to 16 bits, whatever the width of wchar_t.
        char32_t c = static_cast<char16_t>(wide[i]);
        // A high surrogate is joined only when a low one follows it; otherwise it goes to
        // encodeUtf8 alone.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size()) {
            const char32_t low = static_cast<char16_t>(wide[i + 1]);
            if (low >= 0xDC00 && low < 0xE000) {
                // Example: 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        out += encodeUtf8(c); // a lone surrogate becomes U+FFFD
    }
    return out;
}

void setErrnoFromLastError() {
    // Any error code not listed here becomes EIO.
    switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        errno = ENOENT;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        errno = EACCES;
        break;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        errno = EEXIST;
        break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        errno = EBUSY;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        errno = ENOSPC;
        break;
    case ERROR_DIR_NOT_EMPTY:
        errno = ENOTEMPTY;
        break;
    case ERROR_DIRECTORY:
        errno = ENOTDIR;
        break;
    case ERROR_CANT_RESOLVE_FILENAME:
        errno = ELOOP;
        break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        errno = ENOMEM;
        break;
    default:
        errno = EIO;
    }
}

std::wstring currentUserSid() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    // At least one byte is allocated so make_unique never gets zero, but a zero size still skips
    // the second call and leaves the result empty.
    auto buffer = std::make_unique<unsigned char[]>(size ? size : 1);
    std::wstring text;
    if (size && ::GetTokenInformation(token, TokenUser, buffer.get(), size, &size)) {
        LPWSTR sid = nullptr;
        if (::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.get())->User.Sid, &sid)) {
            text = sid;
            ::LocalFree(sid);
        }
    }
    ::CloseHandle(token);
    return text;
}

} // namespace vrx::win32
