#pragma once

#include "store/StoreResult.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vrx::crypto {
class RecordCipher;
}

namespace vrx::store {

class Workspace;
class EntryCache;

// The 19 bytes in front of the archive: the magic "VRX" and 16 fixed characters.
inline constexpr std::string_view kPasswordFileHeader = "VRXR8pLw2QzN5tVb7Hd";
inline constexpr std::size_t kPasswordFileHeaderSize = 19;
inline constexpr const char* kUserRecordName = "user.usr";
inline constexpr const char* kGroupMarkerName = "tmp.tmp";

// What the log-in step of an open sees: the owner's name from the staged account record,
// the record as stored (encrypted) and its decrypted text.
struct StagedLogin {
    std::string userName;
    std::string userRecord;
    std::string userRecordPlain;
};

// Returns true when the owner signed in (the LoginDialog's OK, the command line's prompt).
using LoginCallback = std::function<bool(const StagedLogin&)>;
// Runs once the Workspace holds the file's content and the open-file state is set, before
// the save that ends an open (the log-in bookkeeping stamps the account record here).
using AfterLoginCallback = std::function<void()>;

// The open password file: the container on disk, the Workspace that holds its content and
// the open-file state (current file path and user name).
class PasswordFile {
public:
    PasswordFile(Workspace& workspace, crypto::RecordCipher& cipher);
    ~PasswordFile();
    PasswordFile(const PasswordFile&) = delete;
    PasswordFile& operator=(const PasswordFile&) = delete;

    // Opens the file at `path` behind the log-in. The Workspace is replaced only after
    // `login` accepted; then `afterLogin` runs and the file is saved once. On any failure or
    // a cancelled log-in the previous Workspace and state stay, and the file is not written.
    StoreResult OpenPasswordFile(const std::filesystem::path& path, const LoginCallback& login,
                                 const AfterLoginCallback& afterLogin = {});

    // The same from the file's bytes (for the fuzzer and tests). `path` becomes the current
    // file path and is saved to, unless it is empty.
    StoreResult openPasswordBytes(std::string_view fileBytes, const std::filesystem::path& path,
                                  const LoginCallback& login,
                                  const AfterLoginCallback& afterLogin = {});

    // Packs the whole Workspace and replaces the file at `path` atomically. On failure the
    // previous file stays byte for byte and the result carries the message to show.
    StoreResult SavePasswordFile(const std::filesystem::path& path);
    // Saves to the current file path.
    StoreResult SavePasswordFile();

    // Makes {passwordDir}/{userName}.vrx holding the one entry user.usr (the encrypted
    // account record `userRecord`), creating passwordDir when missing, and opens it: the
    // Workspace then holds user.usr alone and the state names the new file and its owner;
    // `afterLogin` runs last.
    StoreResult CreatePasswordFile(const std::string& userName, std::string_view userRecord,
                                   const std::filesystem::path& passwordDir,
                                   const AfterLoginCallback& afterLogin = {});

    bool isOpen() const { return !currentPath_.empty(); }
    const std::filesystem::path& currentPath() const { return currentPath_; }
    const std::string& currentUser() const { return currentUser_; }
    Workspace& workspace() { return workspace_; }

    // Forgets the open file (the file on disk stays) and empties the Workspace.
    void close();

private:
    Workspace& workspace_;
    crypto::RecordCipher& cipher_;
    std::unique_ptr<EntryCache> cache_;
    std::filesystem::path currentPath_;
    std::string currentUser_;
};

} // namespace vrx::store
