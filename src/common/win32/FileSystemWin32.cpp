/*
 * Implements the portable file-system helpers with Win32 calls: entry types, file identities,
 * private owner-only directories, and DirHandle, which keeps a directory open while its entries
 * are listed, read, written and removed by name. Identity always comes from an open handle through
 * idOfHandle, which maps the volume serial, file index, size and FILETIME stamps onto the FileId
 * fields. Privacy rests on PrivateSecurity's protected owner-only access list.
 * makePrivateDirectory applies it to new directories, and restrictToOwner applies it to existing
 * ones once its checks pass. Reparse points are refused or reported wherever the code checks for
 * them, while fileIdOf and hardLinkCount follow them.
 */
#include "common/FileSystem.h"

#include "common/SecureRandomBytes.h"
#include "common/win32/Win32Handles.h"
#include "common/win32/Win32Text.h"

#include <windows.h>

#include <aclapi.h>
#include <algorithm>
#include <cerrno>
#include <sddl.h>

namespace vrx {

namespace fs = std::filesystem;
using win32::setErrnoFromLastError;
using win32::UniqueHandle;

namespace {

// Used for the short-lived info and regular-file opens, so they do not block other handles,
// including ones that delete.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Attributes of `path` itself (a reparse point is not followed); false with errno set.
bool attributesOf(const fs::path& path, DWORD& attributes) {
    attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        setErrnoFromLastError();
        return false;
    }
    return true;
}

// Opens `path` to read its identity; a final reparse point is opened itself, not followed,
// unless `follow`.
UniqueHandle openForInfo(const fs::path& path, bool follow) {
    // BACKUP_SEMANTICS is needed to open a directory at all, and FILE_READ_ATTRIBUTES is enough
    // for the identity queries.
    UniqueHandle h(::CreateFileW(
        path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr));
    if (!h)
        setErrnoFromLastError();
    return h;
}

// The owner-only security descriptor new private files and directories get: full control
// for this user, inherited by everything made inside, nothing from the parent.
struct PrivateSecurity {
    // Stays null when the user's SID is empty or the SDDL conversion fails. makePrivateDirectory
    // then falls back to default security, and restrictToOwner reports CannotRestrict.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    PrivateSecurity() {
        const std::wstring sid = win32::currentUserSid();
        if (sid.empty())
            return;
        // D:P protects the list so nothing is inherited from the parent. OICI passes the single
        // allow entry down to files and subdirectories, and FA grants full access to this user's
        // SID only.
        const std::wstring sddl = L"D:P(A;OICI;FA;;;" + sid + L")";
        ::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                               &descriptor, nullptr);
    }
    ~PrivateSecurity() {
        if (descriptor)
            ::LocalFree(descriptor);
    }
    // Not copyable, because the destructor frees the descriptor and a copy would free it twice.
    PrivateSecurity(const PrivateSecurity&) = delete;
    PrivateSecurity& operator=(const PrivateSecurity&) = delete;
};

bool ownedByCurrentUser(const fs::path& path) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    // Any failure to read the owner counts as not owned.
    if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                                nullptr, nullptr, nullptr, &sd) != ERROR_SUCCESS)
        return false;
    bool mine = false;
    HANDLE token = nullptr;
    if (::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) {
        // Files an administrator makes belong to the Administrators group (the token's
        // default owner) rather than to the user; both are this user's.
        for (const auto kind : {TokenUser, TokenOwner}) {
            // If the token query fails for one kind, for example because the fixed buffer is too
            // small, that kind is skipped and the other is still compared.
            unsigned char buffer[256];
            DWORD size = 0;
            if (!::GetTokenInformation(token, kind, buffer, sizeof buffer, &size))
                continue;
            const PSID sid = kind == TokenUser ? reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid
                                               : reinterpret_cast<TOKEN_OWNER*>(buffer)->Owner;
            mine = mine || ::EqualSid(owner, sid);
        }
        ::CloseHandle(token);
    }
    ::LocalFree(sd);
    return mine;
}

// Subtracts the 1601-to-1970 offset in 100 ns ticks, then scales to nanoseconds. For example, that
// offset plus 10,000,000 ticks gives 1,000,000,000 ns, one second after the Unix epoch.
std::int64_t unixNsOf(LARGE_INTEGER fileTime) {
    // 100-nanosecond steps since 1601-01-01.
    return (fileTime.QuadPart - 116'444'736'000'000'000LL) * 100;
}

bool idOfHandle(HANDLE h, FileId& id) {
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandle(h, &info) ||
        !::GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic)) {
        setErrnoFromLastError();
        return false;
    }
    id.dev = info.dwVolumeSerialNumber;
    // The 64-bit file index and the volume serial stand in for st_ino and st_dev.
    id.ino = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    id.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    id.mtimeNs = unixNsOf(basic.LastWriteTime);
    // ChangeTime is the metadata-change stamp, which matches POSIX ctime.
    id.ctimeNs = unixNsOf(basic.ChangeTime);
    return true;
}

bool isReparse(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

} // namespace

namespace win32 {

// Exposed so other Win32 code, such as readFileBytes, can fill a FileId from a handle it already
// holds.
bool fileIdOfHandle(HANDLE h, FileId& id) {
    return idOfHandle(h, id);
}

} // namespace win32

EntryType entryTypeOf(const fs::path& path) {
    DWORD a = 0;
    if (!attributesOf(path, a))
        return EntryType::Missing;
    // The reparse bit is tested before the directory bit, so a linked directory is reported as
    // Symlink. Any entry with the device bit set is Other.
    return isReparse(a)                       ? EntryType::Symlink
           : (a & FILE_ATTRIBUTE_DIRECTORY)   ? EntryType::Directory
           : (a & FILE_ATTRIBUTE_DEVICE) == 0 ? EntryType::File
                                              : EntryType::Other;
}

bool fileIdOf(const fs::path& path, FileId& id) {
    // Opened with follow, so a link yields its target's identity, as stat would rather than lstat.
    const UniqueHandle h = openForInfo(path, true);
    return h && idOfHandle(h.get(), id);
}

std::uint64_t hardLinkCount(const fs::path& path) {
    const UniqueHandle h = openForInfo(path, true);
    BY_HANDLE_FILE_INFORMATION info{};
    // Returns zero when the path cannot be opened or queried.
    return h && ::GetFileInformationByHandle(h.get(), &info) ? info.nNumberOfLinks : 0;
}

bool openableForWriting(const fs::path& path) {
    // Writability is tested by a real read-write open, because access lists rather than attributes
    // decide it. The handle closes on return.
    const UniqueHandle h(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h)
        setErrnoFromLastError();
    return static_cast<bool>(h);
}

fs::path pathFromUtf8(std::string_view utf8) {
    return fs::path(win32::wideFromUtf8(utf8));
}

bool makePrivateDirectory(const fs::path& dir) {
    const PrivateSecurity security;
    SECURITY_ATTRIBUTES sa{sizeof sa, security.descriptor, FALSE};
    // Without a descriptor, the directory gets the default security it inherits from its parent.
    if (!::CreateDirectoryW(dir.c_str(), security.descriptor ? &sa : nullptr)) {
        setErrnoFromLastError();
        return false;
    }
    return true;
}

PrivacyProblem restrictToOwner(const fs::path& dir) {
    DWORD a = 0;
    // The checks run in order: unreadable, link, not a directory, other owner. Only after all of
    // them pass is the access list replaced.
    if (!attributesOf(dir, a))
        return PrivacyProblem::Unusable;
    if (isReparse(a))
        return PrivacyProblem::Symlink;
    if ((a & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return PrivacyProblem::NotDirectory;
    if (!ownedByCurrentUser(dir))
        return PrivacyProblem::OtherOwner;
    // Replace whatever access list it has, inherited ones included, by the owner-only one.
    const PrivateSecurity security;
    PACL dacl = nullptr;
    BOOL present = FALSE, defaulted = FALSE;
    // The owner-only list is taken out of the built descriptor. If either step fails, errno is set
    // to EACCES by hand.
    if (!security.descriptor ||
        !::GetSecurityDescriptorDacl(security.descriptor, &present, &dacl, &defaulted)) {
        errno = EACCES;
        return PrivacyProblem::CannotRestrict;
    }
    // SetNamedSecurityInfoW takes a non-const string, hence the copy.
    std::wstring name = dir.native();
    const DWORD err =
        ::SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                nullptr, nullptr, dacl, nullptr);
    if (err != ERROR_SUCCESS) {
        ::SetLastError(err);
        setErrnoFromLastError();
        return PrivacyProblem::CannotRestrict;
    }
    return PrivacyProblem::None;
}

bool isOwnDirectory(const fs::path& dir) {
    DWORD a = 0;
    // Makes the same checks as restrictToOwner but changes nothing.
    return attributesOf(dir, a) && !isReparse(a) && (a & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           ownedByCurrentUser(dir);
}

bool makeUniqueDirectory(const fs::path& parent, const std::string& prefix, fs::path& made) {
    // Holds 62 letters, and each random byte picks one by remainder: byte 200 gives 200 % 62 = 14,
    // which is 'o'.
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Up to 100 names are tried. Only a clash with an existing name (EEXIST) leads to another try,
    // and any other failure returns at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6];
        if (!secureRandomBytes(random, sizeof random))
            return false;
        std::string name = prefix;
        for (const unsigned char r : random)
            name += kLetters[r % (sizeof kLetters - 1)];
        const fs::path candidate = parent / pathFromUtf8(name);
        if (makePrivateDirectory(candidate)) {
            made = candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool lastWriteSeconds(const fs::path& path, std::int64_t& seconds) {
    // Opened without following, so a link reports its own write time. The division truncates
    // toward zero, so 1,999,999,999 ns gives 1.
    const UniqueHandle h = openForInfo(path, false);
    FileId id;
    if (!h || !idOfHandle(h.get(), id))
        return false;
    seconds = id.mtimeNs / 1'000'000'000;
    return true;
}

void DirHandle::close() {
    if (valid())
        ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
    // kNone marks a closed handle, which makes a repeated close harmless.
    handle_ = kNone;
}

// A DirHandle holds its directory open without sharing deletion, so the directory cannot
// be renamed or replaced (by a link, say) while entries are reached through its path.
DirHandle DirHandle::open(const fs::path& dir, bool noFollow) {
    // FILE_LIST_DIRECTORY with BACKUP_SEMANTICS opens the directory itself. noFollow opens a final
    // reparse point rather than its target, so the check below can reject it.
    HANDLE h = ::CreateFileW(
        dir.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
        nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | (noFollow ? FILE_FLAG_OPEN_REPARSE_POINT : 0), nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        setErrnoFromLastError();
        return DirHandle();
    }
    BY_HANDLE_FILE_INFORMATION info{};
    // The opened object's own attributes are checked: a reparse point gives ELOOP and anything
    // that is not a directory gives ENOTDIR.
    if (!::GetFileInformationByHandle(h, &info) || isReparse(info.dwFileAttributes) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        ::CloseHandle(h);
        errno = isReparse(info.dwFileAttributes) ? ELOOP : ENOTDIR;
        return DirHandle();
    }
    return DirHandle(reinterpret_cast<std::intptr_t>(h), dir);
}

DirHandle DirHandle::openSub(const std::string& name) const {
    // Opens without following, so a linked subdirectory is refused with ELOOP.
    return open(path_ / pathFromUtf8(name), true);
}

bool DirHandle::makeSub(const std::string& name) const {
    // An existing entry of that name also returns true; its type and access are not examined here.
    return makePrivateDirectory(path_ / pathFromUtf8(name)) || errno == EEXIST;
}

bool DirHandle::list(std::vector<DirChild>& out) const {
    out.clear();
    WIN32_FIND_DATAW data{};
    // FindExInfoBasic skips short 8.3 names, and LARGE_FETCH asks for entries in larger batches.
    HANDLE find = ::FindFirstFileExW((path_ / L"*").c_str(), FindExInfoBasic, &data,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        setErrnoFromLastError();
        return false;
    }
    do {
        const std::wstring_view n = data.cFileName;
        if (n == L"." || n == L"..")
            continue;
        const DWORD a = data.dwFileAttributes;
        // Reparse points are typed Other, never Directory or File, whatever they point at.
        const auto type = isReparse(a)                     ? DirChild::Type::Other
                          : (a & FILE_ATTRIBUTE_DIRECTORY) ? DirChild::Type::Directory
                                                           : DirChild::Type::File;
        out.push_back({win32::utf8FromWide(n), type});
    } while (::FindNextFileW(find, &data));
    // The loop stops at any FindNextFileW failure. Only ERROR_NO_MORE_FILES means every entry was
    // seen, and any other code is reported as EIO.
    const bool complete = ::GetLastError() == ERROR_NO_MORE_FILES;
    ::FindClose(find);
    if (!complete) {
        errno = EIO;
        return false;
    }
    // Sorting by the UTF-8 byte order of the names gives a stable order independent of the
    // enumeration.
    std::sort(out.begin(), out.end(),
              [](const DirChild& a, const DirChild& b) { return a.name < b.name; });
    return true;
}

namespace {

// Opens the regular file `path` itself (not a link) with `access`.
UniqueHandle openRegular(const fs::path& path, DWORD access, DWORD disposition) {
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself, so the attribute check below sees and
    // rejects it instead of reaching the target.
    UniqueHandle h(::CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition,
                                 FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!h) {
        setErrnoFromLastError();
        return h;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h.get(), &info) || isReparse(info.dwFileAttributes) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        errno = isReparse(info.dwFileAttributes) ? ELOOP : EISDIR;
        return UniqueHandle();
    }
    return h;
}

} // namespace

bool DirHandle::fileId(const std::string& name, FileId& id) const {
    const UniqueHandle h =
        openRegular(path_ / pathFromUtf8(name), FILE_READ_ATTRIBUTES, OPEN_EXISTING);
    return h && idOfHandle(h.get(), id);
}

bool DirHandle::readFile(const std::string& name, std::string& out, FileId& id) const {
    const UniqueHandle h = openRegular(path_ / pathFromUtf8(name), GENERIC_READ, OPEN_EXISTING);
    // The size in id is read before the content. It serves both as the buffer hint and as the
    // length the content must match.
    if (!h || !idOfHandle(h.get(), id))
        return false;
    // A file that grew or shrank while it was read is read again by the next save.
    return win32::readToEnd(h.get(), out, static_cast<std::size_t>(id.size)) &&
           out.size() == static_cast<std::size_t>(id.size);
}

bool DirHandle::writeFile(const std::string& name, std::string_view bytes,
                          std::int64_t mtimeSeconds, FileId& id) const {
    const fs::path path = path_ / pathFromUtf8(name);
    // Never through a link: a reparse point of that name is refused, not replaced.
    if (DWORD a = 0; attributesOf(path, a) && isReparse(a)) {
        errno = ELOOP;
        return false;
    }
    // The new file inherits the directory's owner-only access list.
    const UniqueHandle h(::CreateFileW(path.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    // CREATE_ALWAYS above truncates an existing file of that name, and sharing only reading keeps
    // other writers out until the handle closes.
    if (!h) {
        setErrnoFromLastError();
        return false;
    }
    if (!win32::writeAll(h.get(), bytes))
        return false;
    // Converts Unix seconds back to FILETIME ticks by multiplying by 10,000,000 and adding the
    // 1601-to-1970 offset. For example, 1 s gives 116,444,736,010,000,000.
    const std::int64_t ticks = mtimeSeconds * 10'000'000 + 116'444'736'000'000'000LL;
    // FILETIME holds the 64-bit tick count as low and high 32-bit halves.
    FILETIME stamp{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    ::SetFileTime(h.get(), nullptr, nullptr, &stamp);
    // Read last, after writing and stamping, so the FileId describes the file as this call left
    // it.
    return idOfHandle(h.get(), id);
}

bool DirHandle::remove(const std::string& name, bool isDirectory) const {
    const fs::path path = path_ / pathFromUtf8(name);
    // The caller names the kind of entry; using the wrong call fails with errno set.
    const BOOL ok = isDirectory ? ::RemoveDirectoryW(path.c_str()) : ::DeleteFileW(path.c_str());
    if (!ok)
        setErrnoFromLastError();
    return ok != 0;
}

} // namespace vrx
