#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// What the logic needs of the file system beyond std::filesystem: file identities for change
// detection, private directories, and directory walks that never follow a link. One
// implementation per operating system (common/posix, common/win32). Functions that fail
// return false (or an empty handle) with errno set, so std::strerror(errno) says why.
namespace vrx {

// A file's identity and last change, to tell whether it may have changed since it was read.
struct FileId {
    std::uint64_t dev = 0, ino = 0, size = 0;
    std::int64_t mtimeNs = 0, ctimeNs = 0;
    bool operator==(const FileId&) const = default;
};

// What a path names, without following a final symlink (or Windows reparse point).
enum class EntryType { Missing, Directory, File, Symlink, Other };
EntryType entryTypeOf(const std::filesystem::path& path);

// The identity of the file `path` names (links followed); false when it cannot be read.
bool fileIdOf(const std::filesystem::path& path, FileId& id);

// How many names the file has (hard links); 0 when that cannot be told.
std::uint64_t hardLinkCount(const std::filesystem::path& path);

// Whether the existing file `path` can be opened for writing by this user.
bool openableForWriting(const std::filesystem::path& path);

// The path that a UTF-8 text names. Windows' std::filesystem takes a std::string in the ANSI
// code page; every name the program handles is UTF-8 (arguments, item titles, settings).
std::filesystem::path pathFromUtf8(std::string_view utf8);

// Creates the directory `dir` readable only by this user; false with errno (EEXIST when it
// is there already).
bool makePrivateDirectory(const std::filesystem::path& dir);

// Why a directory cannot serve as a private one.
enum class PrivacyProblem { None, Unusable, Symlink, NotDirectory, OtherOwner, CannotRestrict };

// Checks that `dir` is a directory (not a link to one) that belongs to this user, and takes
// every other user's access away (mode 0700; an owner-only access list on Windows). errno
// says why for Unusable and CannotRestrict.
PrivacyProblem restrictToOwner(const std::filesystem::path& dir);

// Whether `dir` is a directory (not a link to one) that belongs to this user.
bool isOwnDirectory(const std::filesystem::path& dir);

// Creates a new private directory `parent`/`prefix`XXXXXX with a random suffix; false with
// errno when it cannot.
bool makeUniqueDirectory(const std::filesystem::path& parent, const std::string& prefix,
                         std::filesystem::path& made);

// The seconds since 1970 of the last change of `path` (not following a link); false when it
// cannot be read.
bool lastWriteSeconds(const std::filesystem::path& path, std::int64_t& seconds);

// One entry of a directory, typed without following a symlink.
struct DirChild {
    enum class Type { Directory, File, Other };
    std::string name;
    Type type;
};

// An open directory whose entries are reached by name from it, never through a symlink:
// a link swapped in for a subdirectory is refused, not entered. Move-only.
class DirHandle {
public:
    DirHandle() = default;
    DirHandle(DirHandle&& other) noexcept;
    DirHandle& operator=(DirHandle&& other) noexcept;
    DirHandle(const DirHandle&) = delete;
    DirHandle& operator=(const DirHandle&) = delete;
    ~DirHandle();

    // Opens the directory `dir` (a final symlink is followed only without noFollow).
    static DirHandle open(const std::filesystem::path& dir, bool noFollow = false);
    bool valid() const { return handle_ != kNone; }

    // The subdirectory `name`, refusing a symlink.
    DirHandle openSub(const std::string& name) const;
    // Creates the private subdirectory `name`; an existing one is fine.
    bool makeSub(const std::string& name) const;

    // The entries ("." and ".." left out), sorted by name bytes, typed as the system reports
    // them: listing a directory of 10,000 items must not cost a stat per entry.
    bool list(std::vector<DirChild>& out) const;

    // The identity of the regular file `name` (not following a symlink).
    bool fileId(const std::string& name, FileId& id) const;
    // Reads the regular file `name` without following a symlink, with its identity taken
    // before reading. False also when it changed size while being read.
    bool readFile(const std::string& name, std::string& out, FileId& id) const;
    // Creates or truncates the file `name` (owner-only, not through a symlink), writes the
    // bytes, dates it `mtimeSeconds` and gives its identity.
    bool writeFile(const std::string& name, std::string_view bytes, std::int64_t mtimeSeconds,
                   FileId& id) const;
    // Removes the file or the empty directory `name`.
    bool remove(const std::string& name, bool isDirectory) const;

private:
    static constexpr std::intptr_t kNone = -1;
    DirHandle(std::intptr_t handle, std::filesystem::path path)
        : handle_(handle), path_(std::move(path)) {}
    void close();
    std::intptr_t handle_ = kNone; // a descriptor, or a Windows HANDLE
    std::filesystem::path path_;
};

} // namespace vrx
