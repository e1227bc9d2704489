/*
 * Switches launching at sign-in on and off through one string value under the current user's Run
 * key. Each call opens the key itself and closes it before returning.
 */
#include "platform/win32/RegistryAutostart.h"

#include <windows.h>

namespace vrx {

std::wstring RegistryAutostart::command(const std::filesystem::path& executable) {
    return L"\"" + executable.wstring() + L"\"";
}

bool RegistryAutostart::enable(const std::filesystem::path& executable) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    const std::wstring data = command(executable);
    // The REG_SZ size is in bytes and counts the terminating null: a 10-character command gives
    // (10 + 1) * 2 = 22 bytes.
    const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    const LSTATUS status = RegSetValueExW(key, kValueName, 0, REG_SZ,
                                          reinterpret_cast<const BYTE*>(data.c_str()), bytes);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

bool RegistryAutostart::disable() {
    HKEY key = nullptr;
    const LSTATUS opened = RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &key);
    // With no Run key there is no value to delete, so the entry is already off.
    if (opened == ERROR_FILE_NOT_FOUND)
        return true;
    if (opened != ERROR_SUCCESS)
        return false;
    const LSTATUS status = RegDeleteValueW(key, kValueName);
    RegCloseKey(key);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool RegistryAutostart::isEnabled() const {
    DWORD type = 0;
    return RegGetValueW(HKEY_CURRENT_USER, kRunKey, kValueName, RRF_RT_REG_SZ, &type, nullptr,
                        nullptr) == ERROR_SUCCESS;
}

} // namespace vrx
