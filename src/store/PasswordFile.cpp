/*
 * Opens, saves, creates and closes a password file. Its bytes start with "VRX" and a header
 * followed by an archive, and they may be wrapped in a sealed container opened with a
 * password-derived key. Opening reads the bytes, unseals them if sealed, and decrypts the account
 * record so the login callback can check it. It then inflates every entry and either keeps the
 * entries in memory (ReadOnly, no Workspace) or unpacks them into the Workspace and hands them to
 * the entry cache. Saving collects the entries through the cache, writes a new archive, seals it
 * with the current key and remembers the written bytes as the base for later saves.
 */
#include "store/PasswordFile.h"

#include "common/FileSystem.h"
#include "common/FileUtil.h"
#include "common/IniText.h"
#include "crypto/CryptError.h"
#include "crypto/RecordCipher.h"
#include "crypto/SealedFile.h"
#include "store/ArchiveReader.h"
#include "store/ArchiveTree.h"
#include "store/ArchiveWriter.h"
#include "store/ContentSize.h"
#include "store/EntryCache.h"
#include "store/NameRules.h"
#include "store/StoreError.h"
#include "store/Unpack.h"
#include "store/Workspace.h"

#include <cerrno>
#include <cstring>
#include <ctime>

namespace vrx::store {

namespace {

using Status = Result::Status;

// Cap on the UserName read from the decrypted account record.
constexpr std::size_t kUserNameLength = 127;

// With an empty path, as when bytes come from memory, the message names no file.
Result damaged(const std::filesystem::path& path, const std::string& why) {
    const std::string which =
        path.empty() ? std::string("The password file") : "The password file " + path.string();
    return Result::failure(Status::Damaged, which + " cannot be opened: " + why + ".");
}

// Unpacks beside the Workspace and swaps the result in, so a failure leaves it as it was.
std::vector<EntryCache::FileId> unpackIntoWorkspace(Workspace& workspace,
                                                    const std::vector<ArchiveEntry>& entries) {
    // Any exception from unpacking or swapping discards the staging directory and is rethrown; the
    // returned ids are those produced by unpackEntries.
    const auto stagingDir = workspace.makeStagingDir();
    try {
        auto ids = unpackEntries(stagingDir, entries);
        workspace.replaceWith(stagingDir);
        return ids;
    } catch (...) {
        workspace.discardStaging();
        throw;
    }
}

} // namespace

PasswordFile::PasswordFile(Workspace& workspace, crypto::RecordCipher& cipher)
    : workspace_(&workspace), cipher_(cipher), cache_(std::make_unique<EntryCache>()) {}

PasswordFile::PasswordFile(crypto::RecordCipher& cipher)
    : workspace_(nullptr), cipher_(cipher), cache_(std::make_unique<EntryCache>()) {}

PasswordFile::~PasswordFile() = default;

Result PasswordFile::OpenPasswordFile(const std::filesystem::path& path, const LoginCallback& login,
                                      const AfterLoginCallback& afterLogin, OpenMode mode) {
    std::error_code ec;
    // A missing path, or one that is not a regular file, is NoFile before the mode is even
    // checked.
    if (!std::filesystem::is_regular_file(path, ec))
        return Result::failure(Status::NoFile);
    if (auto refused = modeRefused(mode); !refused.ok())
        return refused;
    if (mode != OpenMode::ReadOnly) {
        // The file has to be writable too: it is saved after the sign-in.
        if (!openableForWriting(path))
            return Result::failure(Status::Failed,
                                   "Cannot open " + path.string() + ": " + std::strerror(errno));
    }
    std::string bytes;
    FileId id;
    try {
        // readFileBytes also yields the file's id, which later identifies the base copy; a
        // bad_alloc here means the file is too large for memory.
        if (!readFileBytes(path, bytes, id))
            return Result::failure(Status::Failed,
                                   "Cannot read " + path.string() + ": " + std::strerror(errno));
    } catch (const std::bad_alloc&) {
        return Result::failure(Status::Failed, "Alloc Memory Error");
    }
    // openedId_ holds the id only while this open runs, so openLegacyBytes can remember the base
    // with the id of the file actually read.
    openedId_ = id;
    auto result = openPasswordBytes(bytes, path, login, afterLogin, mode);
    openedId_ = {};
    return result;
}

Result PasswordFile::openPasswordBytes(std::string_view fileBytes,
                                       const std::filesystem::path& path,
                                       const LoginCallback& login,
                                       const AfterLoginCallback& afterLogin, OpenMode mode) {
    if (auto refused = modeRefused(mode); !refused.ok())
        return refused;
    // Bytes that look sealed take the sealed path; otherwise they are parsed as legacy bytes with
    // no key, and the login callback still has to run.
    if (crypto::looksSealed(fileBytes))
        return openSealedBytes(fileBytes, path, login, afterLogin, mode);
    return openLegacyBytes(fileBytes, fileBytes, path, login, afterLogin, mode, nullptr);
}

Result PasswordFile::openSealedBytes(std::string_view fileBytes, const std::filesystem::path& path,
                                     const LoginCallback& login,
                                     const AfterLoginCallback& afterLogin, OpenMode mode) {
    crypto::SealedHeader header;
    try {
        header = crypto::readSealedHeader(fileBytes);
    } catch (const crypto::CryptError& e) {
        return damaged(path, e.what());
    }
    std::string plain;
    std::unique_ptr<crypto::SealKey> key;
    StagedLogin staged;
    staged.sealed = true;
    staged.userName = header.owner;
    staged.hint = header.hint;
    // Each attempt derives a candidate key from the header's kdf and salt. Only a key that opens
    // the bytes is kept, and plain then holds the legacy bytes. A failed attempt leaves key empty.
    staged.unseal = [&](std::string_view password) {
        auto candidate = std::make_unique<crypto::SealKey>(password, header.kdf, header.salt);
        if (!crypto::openSealedBytes(fileBytes, header, *candidate, plain))
            return false;
        key = std::move(candidate);
        return true;
    };
    // A login that returns true without a successful unseal still cancels, because key is still
    // null.
    if (!login || !login(staged) || !key) {
        crypto::wipe(plain);
        return Result::failure(Status::Cancelled);
    }
    // Only this program writes the sealed content, so anything but a legacy file there is
    // damage (or a forgery made with the password).
    Result result =
        plain.size() < kPasswordFileHeaderSize || plain.compare(0, 3, "VRX") != 0
            ? damaged(path, "its sealed content is not a password file")
            : openLegacyBytes(plain, fileBytes, path, {}, afterLogin, mode, std::move(key));
    // The unsealed plain text is wiped on both outcomes once it has been parsed.
    crypto::wipe(plain);
    return result;
}

Result PasswordFile::openLegacyBytes(std::string_view legacyBytes, std::string_view fileBytes,
                                     const std::filesystem::path& path, const LoginCallback& login,
                                     const AfterLoginCallback& afterLogin, OpenMode mode,
                                     std::unique_ptr<crypto::SealKey> key) {
    // Anything shorter than the header or not starting with "VRX" is NotPasswordFile, not Damaged.
    if (legacyBytes.size() < kPasswordFileHeaderSize || legacyBytes.substr(0, 3) != "VRX")
        return Result::failure(Status::NotPasswordFile);

    std::vector<ArchiveEntry> entries;
    StagedLogin staged;
    try {
        // minizip finds the archive behind the header by itself, whether its offsets count
        // from the archive's start (as written here) or from the file's start.
        // Only the account record is inflated before the access password is checked.
        entries = readArchiveCompressed(legacyBytes);
        ArchiveEntry* user = nullptr;
        // If several entries are named user.usr, the last one is used.
        for (auto& e : entries)
            if (e.name == kUserRecordName)
                user = &e;
        if (!user)
            return damaged(path, "it holds no account record (user.usr)");
        // Only the account record is inflated before sign-in; the other entries stay compressed
        // until login succeeds.
        inflateEntry(*user);
        staged.userRecord = user->data;
        try {
            staged.userRecordPlain = cipher_.decrypt(user->data, kUserRecordName);
        } catch (const crypto::CryptError& e) {
            return damaged(path, e.what());
        }
        staged.userName =
            IniText(staged.userRecordPlain).getString("Info", "UserName", "", kUserNameLength);
    } catch (const StoreError& e) {
        return damaged(path, e.what());
    } catch (const std::bad_alloc&) {
        return Result::failure(Status::Failed, "Alloc Memory Error");
    }

    // A sealed file's owner signed in already: the key opened it.
    if (!key && (!login || !login(staged)))
        return Result::failure(Status::Cancelled);
    try {
        // Entries whose data is still empty are inflated now; the account record already has its
        // data.
        for (auto& e : entries)
            if (e.data.empty())
                inflateEntry(e);
    } catch (const StoreError& e) {
        return damaged(path, e.what());
    } catch (const std::bad_alloc&) {
        return Result::failure(Status::Failed, "Alloc Memory Error");
    }

    if (mode == OpenMode::ReadOnly) {
        try {
            // The object's state changes only after ArchiveTree accepted the entries; a StoreError
            // leaves the previous state as it was.
            readContent_ = std::make_unique<ArchiveTree>(std::move(entries));
        } catch (const StoreError& e) {
            return damaged(path, e.what());
        }
        currentPath_ = path;
        currentUser_ = staged.userName;
        // Known keys are cleared before sealWith adds this file's key, so only keys of the current
        // file are kept.
        knownKeys_.clear();
        sealWith(std::move(key));
        return Result::success();
    }
    // Only now does the file's content replace the Workspace.
    std::vector<EntryCache::FileId> ids;
    try {
        ids = unpackIntoWorkspace(*workspace_, entries);
    } catch (const std::exception& e) {
        return Result::failure(Status::Failed, e.what());
    }
    // The cache takes the entries together with the ids of the files they were unpacked to.
    cache_->adopt(std::move(entries), ids);
    readContent_.reset();
    currentPath_ = path;
    currentUser_ = staged.userName;
    knownKeys_.clear();
    sealWith(std::move(key));
    // The old base is dropped, and a new one is remembered only when the bytes came from a path,
    // using that path's save target.
    forgetBase();
    if (!path.empty())
        rememberBase(saveTargetOf(path), std::string(fileBytes), openedId_);
    // afterLogin runs after the state is set and before the save that follows.
    if (afterLogin)
        afterLogin();
    // Bytes with no path, and the CallerSaves mode, skip the save here.
    if (path.empty() || mode == OpenMode::CallerSaves)
        return Result::success();
    Result saved = SavePasswordFile(path);
    // The file is open even when this save failed; its message still has to be shown.
    saved.status = Status::Ok;
    return saved;
}

// ReadOnly requires an object without a Workspace, and every other mode requires one; the message
// tells which side is missing.
Result PasswordFile::modeRefused(OpenMode mode) const {
    // A file read into memory must never be saved from a Workspace holding another one.
    if ((mode == OpenMode::ReadOnly) != (workspace_ == nullptr))
        return Result::failure(Status::Failed, mode == OpenMode::ReadOnly
                                                   ? "A file with a Workspace opens to save."
                                                   : "No Workspace to open the file in.");
    return Result::success();
}

Result PasswordFile::SavePasswordFile() {
    return SavePasswordFile(currentPath_);
}

Result PasswordFile::SavePasswordFile(const std::filesystem::path& path) {
    if (path.empty() || !workspace_)
        return Result::failure(Status::Failed, "No password file is open.");
    const auto target = saveTargetOf(path);
    std::optional<FileLock> ownLock;
    // When the target cannot be locked, nothing is written and the Workspace keeps the change.
    if (std::string why; !lockUnlessHeld(target, ownLock, why))
        return Result::failure(Status::Failed,
                               path.string() + " was not saved: " + why +
                                   ". The change is kept here; the next save writes it.");
    std::string bytes;
    std::string notice;
    try {
        const auto root = workspace_->root();
        // Without its account record the file could never be opened again.
        if (entryTypeOf(root / kUserRecordName) != EntryType::File)
            return Result::failure(Status::Failed, "The Workspace holds no user.usr; " +
                                                       path.string() + " was not written.");
        // When saving to the base target, changes made on disk since the last open or save are
        // taken in first. A failure there stops the save, and notice may carry a message.
        if (target == baseTarget_) {
            std::string disk;
            EntryCache::FileId diskId;
            if (auto taken = takeInDiskChanges(target, notice, disk, diskId); !taken.ok())
                return taken;
        }
        std::vector<const ArchiveEntry*> entries;
        try {
            entries = cache_->collect(root);
        } catch (const StoreError&) {
            return Result::failure(Status::Failed, "Write Item into File Error");
        }
        // A capacity hint for the writer: 22 bytes for the end record, plus for each entry its
        // compressed size, its name twice (local and central header) and 76 fixed header bytes.
        // Example: one 100-byte entry named "a.itm" gives 22 + 100 + 10 + 76 = 208.
        std::size_t estimate = 22;
        std::uint64_t unpacked = 0;
        for (const auto* e : entries) {
            estimate += e->compressed.size() + 2 * e->name.size() + 76;
            unpacked += e->data.size();
        }
        // The reader refuses more; such a file could never be opened again.
        if (entries.size() > kMaxArchiveEntries)
            return Result::failure(Status::Failed,
                                   path.string() + " was not saved: it would hold " +
                                       std::to_string(entries.size()) + " entries, more than the " +
                                       std::to_string(kMaxArchiveEntries) +
                                       " a password file may hold. The change is kept here.");
        // unpacked >> 20 reports megabytes rounded down.
        if (unpacked > kMaxUnpackedTotal)
            return Result::failure(Status::Failed,
                                   path.string() + " was not saved: its content would take " +
                                       std::to_string(unpacked >> 20) +
                                       " MB unpacked, more than the " +
                                       std::to_string(kMaxUnpackedTotal >> 20) +
                                       " MB a password file may hold. The change is kept here.");
        ArchiveWriter writer(kPasswordFileHeader, estimate);
        for (const auto* e : entries)
            if (!writer.add(*e))
                return Result::failure(Status::Failed, "Write Item into File Error");
        // As when opening, the last user.usr entry is taken.
        const ArchiveEntry* user = nullptr;
        for (const auto* e : entries)
            if (e->name == kUserRecordName)
                user = e;
        if (user == nullptr)
            return Result::failure(Status::Failed, "Write Item into File Error");
        // fileBytesOf seals the archive when a key is set, and otherwise returns the legacy bytes.
        bytes = fileBytesOf(writer.finish(), sealKey_.get(), currentUser_, user->data);
    } catch (const std::bad_alloc&) {
        return Result::failure(Status::Failed, "Alloc Memory Error");
    } catch (const StoreError& e) {
        return Result::failure(Status::Failed, e.what());
    } catch (const crypto::CryptError& e) {
        return Result::failure(Status::Failed, e.what());
    }
    // Checked before writing; the warning is only added to the notice and the save still goes
    // ahead.
    if (hardLinkCount(target) > 1)
        notice += (notice.empty() ? "" : "\n") + target.string() +
                  " had other hard links; they keep the previous content, because a save "
                  "replaces the file.";
    std::string error;
    if (!writeFileThroughLink(target, bytes, &error))
        return Result::failure(Status::Failed, error);
    // The base moves to the written bytes only when saving to the base target or to the current
    // path. The new file id is stored, or an empty id when it cannot be read.
    if (target == baseTarget_ || path == currentPath_) {
        FileId now;
        rememberBase(target, std::move(bytes), fileIdOf(target, now) ? now : FileId{});
    }
    Result result = Result::success();
    result.notice = std::move(notice);
    return result;
}

Result PasswordFile::CreatePasswordFile(const std::string& userName, std::string_view userRecord,
                                        const std::filesystem::path& passwordDir,
                                        const AfterLoginCallback& afterLogin,
                                        std::unique_ptr<crypto::SealKey> sealKey) {
    // The user name becomes the file name, so it has to pass the same name rules as titles.
    if (const auto why = nameProblem(userName); !why.empty())
        return Result::failure(Status::Failed, "The user name \"" + userName +
                                                   "\" cannot name a password file: " + why + ".");
    if (!workspace_)
        return Result::failure(Status::Failed, "No Workspace to create the file in.");
    std::error_code ec;
    std::filesystem::create_directories(passwordDir, ec);
    // The is_directory check also catches an existing non-directory at passwordDir.
    if (ec || !std::filesystem::is_directory(passwordDir))
        return Result::failure(Status::Failed, "Cannot create the directory " +
                                                   passwordDir.string() + ": " + ec.message());
    const auto path = passwordDir / pathFromUtf8(userName + ".vrx");

    std::vector<ArchiveEntry> entries(1);
    ArchiveEntry& user = entries.front();
    user.name = kUserRecordName;
    // userRecord is the encrypted account record; fileBytesOf decrypts it to read the hint.
    user.data = userRecord;
    user.dosDate = dosDateOf(std::time(nullptr));
    std::vector<EntryCache::FileId> ids;
    try {
        compressEntry(user);
        ArchiveWriter writer(kPasswordFileHeader, user.compressed.size() + 128);
        if (!writer.add(user))
            return Result::failure(Status::Failed, "Write Item into File Error");
        std::string error;
        std::string bytes = fileBytesOf(writer.finish(), sealKey.get(), userName, userRecord);
        // The file is written before the Workspace is replaced. If unpacking throws, the file
        // stays on disk while the cache and current path are left unchanged.
        if (!writeFileAtomically(path, bytes, &error))
            return Result::failure(Status::Failed, error);
        ids = unpackIntoWorkspace(*workspace_, entries);
        FileId id;
        forgetBase();
        rememberBase(saveTargetOf(path), std::move(bytes), fileIdOf(path, id) ? id : FileId{});
    } catch (const std::exception& e) {
        return Result::failure(Status::Failed, e.what());
    }
    cache_->adopt(std::move(entries), ids);
    currentPath_ = path;
    currentUser_ = userName;
    knownKeys_.clear();
    sealWith(std::move(sealKey));
    if (afterLogin)
        afterLogin();
    return Result::success();
}

// knownKeys_ keeps each key set here. A null key leaves sealKey_ empty, so later saves write
// unsealed legacy bytes.
void PasswordFile::sealWith(std::unique_ptr<crypto::SealKey> key) {
    sealKey_ = std::move(key);
    if (sealKey_)
        knownKeys_.push_back(sealKey_);
}

// Without a key the legacy bytes are returned unchanged. Otherwise the hint is read from the
// decrypted record and capped to kMaxHeaderText, and both the plain record and the legacy bytes
// are wiped after sealing.
std::string PasswordFile::fileBytesOf(std::string legacy, const crypto::SealKey* key,
                                      std::string_view owner, std::string_view userRecord) {
    if (key == nullptr)
        return legacy;
    // The hint goes into the header for the log-in dialog, which shows it before the file
    // can be read.
    std::string plain = cipher_.decrypt(userRecord, kUserRecordName);
    const auto hint = IniText(plain).getString("Info", "Hint", "", crypto::kMaxHeaderText);
    crypto::wipe(plain);
    auto sealed = crypto::sealBytes(legacy, *key, owner, hint);
    crypto::wipe(legacy);
    return sealed;
}

// Clears the base, path, user, keys, cache and in-memory content, and empties the Workspace when
// there is one.
void PasswordFile::close() {
    forgetBase();
    currentPath_.clear();
    currentUser_.clear();
    sealKey_.reset();
    knownKeys_.clear();
    cache_->clear();
    readContent_.reset();
    if (workspace_)
        workspace_->clear();
}

} // namespace vrx::store
