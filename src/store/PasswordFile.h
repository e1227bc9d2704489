#pragma once

#include "common/FileLock.h"
#include "crypto/SealKey.h"
#include "store/EntryCache.h"
#include "store/Result.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vrx::crypto {
class RecordCipher;
}

namespace vrx::store {

class ArchiveTree;
class Workspace;

// The 19 bytes in front of the archive: the magic "VRX" and 16 fixed characters.
inline constexpr std::string_view kPasswordFileHeader = "VRXR8pLw2QzN5tVb7Hd";
inline constexpr std::size_t kPasswordFileHeaderSize = 19;
inline constexpr const char* kUserRecordName = "user.usr";
inline constexpr const char* kGroupMarkerName = "tmp.tmp";

// What the log-in step of an open sees. A legacy file: the owner's name from the staged
// account record, the record as stored (encrypted) and its decrypted text. A sealed file:
// nothing of it is readable before the password, so the owner's name and the hint come from
// its header, and `unseal` tries a typed password: true when the file opened with it (the
// log-in then has to end with true); false for a wrong password and for a changed file alike.
struct StagedLogin {
    std::string userName;
    std::string userRecord;
    std::string userRecordPlain;
    bool sealed = false;
    std::string hint;
    std::function<bool(std::string_view password)> unseal;
};

// Returns true when the owner signed in (the LoginDialog's OK, the command line's prompt).
using LoginCallback = std::function<bool(const StagedLogin&)>;
// Runs once the Workspace holds the file's content and the open-file state is set, before
// the save that ends an open (the log-in bookkeeping stamps the account record here).
using AfterLoginCallback = std::function<void()>;

// Whether an open ends with the save that writes the log-in stamp (the desktop program);
// leaves that save to the caller, whose change goes with it (a command that changes the file
// writes it once); or only reads the content into memory (commands that only read): the
// Workspace and the file stay as they are and no log-in bookkeeping runs.
enum class OpenMode { Save, CallerSaves, ReadOnly };

// The file a save of `path` replaces: absolute, and a symlink's target.
std::filesystem::path saveTargetOf(const std::filesystem::path& path);
// Writers of one password file take this lock beside it (pass the save target).
std::filesystem::path writersLockOf(const std::filesystem::path& passwordFile);

// The open password file: the container on disk, the Workspace that holds its content and
// the open-file state (current file path and user name).
class PasswordFile {
public:
    PasswordFile(Workspace& workspace, crypto::RecordCipher& cipher);
    // Without a Workspace: for OpenMode::ReadOnly opens, which only this one makes.
    explicit PasswordFile(crypto::RecordCipher& cipher);
    ~PasswordFile();
    PasswordFile(const PasswordFile&) = delete;
    PasswordFile& operator=(const PasswordFile&) = delete;

    // Opens the file at `path` behind the log-in. The Workspace is replaced only after
    // `login` accepted; then `afterLogin` runs and the file is saved once. On any failure or
    // a cancelled log-in the previous Workspace and state stay, and the file is not written.
    // A ReadOnly open puts the content into readContent() instead and nothing else.
    Result OpenPasswordFile(const std::filesystem::path& path, const LoginCallback& login,
                            const AfterLoginCallback& afterLogin = {},
                            OpenMode mode = OpenMode::Save);

    // The same from the file's bytes (for the fuzzer and tests). `path` becomes the current
    // file path and is saved to, unless it is empty.
    Result openPasswordBytes(std::string_view fileBytes, const std::filesystem::path& path,
                             const LoginCallback& login, const AfterLoginCallback& afterLogin = {},
                             OpenMode mode = OpenMode::Save);

    // Packs the whole Workspace and replaces the file at `path` atomically. On failure the
    // previous file stays byte for byte and the result carries the message to show.
    //
    // No lost update: the save holds the writers' lock, and when the file is the one loaded
    // but another writer changed it since, that change is first merged into the Workspace
    // entry by entry (see mergeEntries); the result's notice says what was merged. A symlink
    // is followed and its target replaced, which keeps its mode; a target with other hard
    // links is named in the notice.
    Result SavePasswordFile(const std::filesystem::path& path);
    // Saves to the current file path.
    Result SavePasswordFile();

    // Makes {passwordDir}/{userName}.vrx holding the one entry user.usr (the encrypted
    // account record `userRecord`), creating passwordDir when missing, and opens it: the
    // Workspace then holds user.usr alone and the state names the new file and its owner;
    // `afterLogin` runs last. With `sealKey` the file is sealed from its first byte on.
    Result CreatePasswordFile(const std::string& userName, std::string_view userRecord,
                              const std::filesystem::path& passwordDir,
                              const AfterLoginCallback& afterLogin = {},
                              std::unique_ptr<crypto::SealKey> sealKey = {});

    // Whether saves write the sealed form. A sealed file keeps the key it was opened or
    // created with (never the password), so a save needs only a fresh nonce.
    bool isSealed() const { return sealKey_ != nullptr; }
    // From the next save on, the file is sealed under `key` (a conversion, or a new key with
    // a fresh salt after the access password changed).
    void sealWith(std::unique_ptr<crypto::SealKey> key);
    // From the next save on, the file is written in the legacy form.
    void unseal() { sealKey_.reset(); }

    // Takes the writers' lock of `path` and keeps it until releaseLock() (a command that
    // reads, changes and saves holds it throughout); saves of that file use it meanwhile.
    Result holdLock(const std::filesystem::path& path, std::chrono::milliseconds wait = kLockWait);
    void releaseLock();

    // True when the open file on disk is no longer what this program read or wrote last
    // (another writer saved it, a sync tool replaced it, it is gone). Cheap while the file's
    // identity is unchanged: a stat.
    bool changedOnDisk() const;

    // Takes another writer's changes into the Workspace as a save would, without writing the
    // file; the notice says what was merged. For an idle program that noticed changedOnDisk().
    Result refreshFromDisk();

    // How long a save waits for another writer to finish.
    static constexpr std::chrono::milliseconds kLockWait{10'000};

    bool isOpen() const { return !currentPath_.empty(); }
    const std::filesystem::path& currentPath() const { return currentPath_; }
    const std::string& currentUser() const { return currentUser_; }
    Workspace& workspace() { return *workspace_; }
    // What the last ReadOnly open read; nullptr after any other open.
    const ArchiveTree* readContent() const { return readContent_.get(); }

    // Forgets the open file (the file on disk stays) and empties the Workspace.
    void close();

private:
    Result modeRefused(OpenMode mode) const;
    Result openSealedBytes(std::string_view fileBytes, const std::filesystem::path& path,
                           const LoginCallback& login, const AfterLoginCallback& afterLogin,
                           OpenMode mode);
    // Opens legacy bytes; with `key` they came out of the sealed `fileBytes` whose owner has
    // signed in already.
    Result openLegacyBytes(std::string_view legacyBytes, std::string_view fileBytes,
                           const std::filesystem::path& path, const LoginCallback& login,
                           const AfterLoginCallback& afterLogin, OpenMode mode,
                           std::unique_ptr<crypto::SealKey> key);
    // The bytes to write for the legacy file `legacy`: itself, or sealed under `key`.
    std::string fileBytesOf(std::string legacy, const crypto::SealKey* key, std::string_view owner,
                            std::string_view userRecord);

    bool holdsLockOn(const std::filesystem::path& target) const;
    // Takes the writers' lock on `target` into `lock` for one operation unless this object
    // holds it already; false, with `why`, when another writer keeps it.
    bool lockUnlessHeld(const std::filesystem::path& target, std::optional<FileLock>& lock,
                        std::string& why) const;
    // Reads the file at `target` and, when it is not what was loaded, merges its changes into
    // the Workspace; `disk` gets the bytes read (empty when the file is gone), `diskId` the
    // identity of the file they came from.
    Result takeInDiskChanges(const std::filesystem::path& target, std::string& notice,
                             std::string& disk, EntryCache::FileId& diskId);
    void rememberBase(const std::filesystem::path& target, std::string bytes,
                      const EntryCache::FileId& id);
    // The legacy form of file bytes as this program or another writer left them: sealed
    // bytes are opened with a key this session holds. Throws StoreError when none opens them.
    std::string legacyBytesOf(std::string_view fileBytes) const;
    void forgetBase();

    Workspace* workspace_;
    std::unique_ptr<ArchiveTree> readContent_;
    crypto::RecordCipher& cipher_;
    std::unique_ptr<EntryCache> cache_;
    std::filesystem::path currentPath_;
    std::string currentUser_;
    // The key saves seal with (none: the legacy form), and every key this session held, so
    // that a file on disk written under an earlier one (before a password change) can still
    // be merged.
    std::shared_ptr<const crypto::SealKey> sealKey_;
    std::vector<std::shared_ptr<const crypto::SealKey>> knownKeys_;

    // The file as last read or written by this program, to tell a change made elsewhere.
    std::filesystem::path baseTarget_;
    std::string baseBytes_;
    mutable EntryCache::FileId baseId_;
    mutable std::int64_t baseCheckedAtNs_ = 0;
    EntryCache::FileId openedId_; // identity of the bytes an open is working on

    std::optional<FileLock> heldLock_;
    std::filesystem::path heldLockTarget_;
};

} // namespace vrx::store
