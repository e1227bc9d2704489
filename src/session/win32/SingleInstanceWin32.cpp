#include "session/SingleInstance.h"

#include "common/win32/Win32Text.h"

#include <windows.h>

namespace vrx::app {

SingleInstance::SingleInstance(std::filesystem::path dir, std::string name)
    : path_(std::move(dir) / (std::move(name) + ".lock")) {}

SingleInstance::~SingleInstance() {
    if (handle_ != -1)
        ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

// A mutex named after the user and the lock's path, in the session's namespace: the system
// drops it with the last process holding it, also after a crash.
bool SingleInstance::acquire() {
    if (handle_ != -1)
        return true;
    std::wstring name = L"Local\\Vaultrix-" + win32::currentUserSid() + L"-" + path_.native();
    // No backslash may follow the namespace's.
    for (std::size_t i = 6; i < name.size(); ++i)
        if (name[i] == L'\\')
            name[i] = L'/';
    HANDLE h = ::CreateMutexW(nullptr, FALSE, name.c_str());
    if (h == nullptr)
        return true; // cannot tell: do not keep the user from their passwords
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(h);
        return false;
    }
    handle_ = reinterpret_cast<std::intptr_t>(h);
    return true;
}

} // namespace vrx::app
