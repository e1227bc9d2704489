// The password file's side of having more than one writer: the writers' lock, the check that
// the file on disk is still the one loaded, and taking another writer's changes in.
#include "common/FileUtil.h"

#include "common/FileSystem.h"
#include "common/IniText.h"
#include "crypto/CryptError.h"
#include "crypto/RecordCipher.h"
#include "crypto/SealedFile.h"
#include "store/ArchiveReader.h"
#include "store/EntryMerge.h"
#include "store/PasswordFile.h"
#include "store/StoreError.h"
#include "store/Workspace.h"

#include <cerrno>
#include <cstring>

namespace vrx::store {

namespace fs = std::filesystem;
using Status = Result::Status;

namespace {

// Wider than the clock step of any file system a password file may lie on (FAT: 2 s).
constexpr std::int64_t kFileClockMarginNs = 3'000'000'000;

// Section and key that the retitle hook writes an item's new title into, inside the decrypted item
// record.
constexpr const char* kItemSectionName = "Item";
constexpr const char* kItemTitleKey = "Item Title";

// Only legacy bytes parse here: the check wants at least the header's 19 bytes and "VRX" as the
// first three, so sealed bytes first go through legacyBytesOf.
EntryMap entryMapOf(std::string_view fileBytes) {
    if (fileBytes.size() < kPasswordFileHeaderSize || fileBytes.substr(0, 3) != "VRX")
        throw StoreError("it is not a password file");
    EntryMap map;
    for (auto& e : readArchive(fileBytes))
        if (!e.isDirectory)
            map.emplace(std::move(e.name), std::move(e.data));
    return map;
}

// Makes the directories of `rel` below `root` (private, as unpacking makes them).
void makeParents(const fs::path& root, const std::string& rel) {
    // Walks `rel` one slash at a time and never creates the part after the last slash, which is
    // the file itself; "a/b/c.txt" makes root/a, then root/a/b.
    fs::path dir = root;
    std::size_t pos = 0;
    for (auto slash = rel.find('/'); slash != std::string::npos; slash = rel.find('/', pos)) {
        dir /= pathFromUtf8(rel.substr(pos, slash - pos));
        // A directory that is already there (EEXIST) is fine; any other failure throws with the
        // system's message.
        if (!makePrivateDirectory(dir) && errno != EEXIST)
            throw StoreError("Cannot create " + dir.string() + ": " + std::strerror(errno));
        pos = slash + 1;
    }
}

// Removes the directories of `rel` that are empty now, innermost first.
void removeEmptyParents(const fs::path& root, std::string rel) {
    // Cuts `rel` back one slash per round; for "a/b/c.txt" it tries root/a/b, then root/a.
    for (auto slash = rel.rfind('/'); slash != std::string::npos; slash = rel.rfind('/')) {
        rel.resize(slash);
        std::error_code ec;
        if (!fs::remove(root / pathFromUtf8(rel),
                        ec)) // not empty (or gone): its parents are not either
            return;
    }
}

// Brings the Workspace from `ours` to `merged`, touching only the files that differ.
void applyToWorkspace(const fs::path& root, const EntryMap& ours, const EntryMap& merged) {
    // First pass: writes every merged entry that is new or whose data differs from ours, so files
    // the merge left alone are not rewritten.
    for (const auto& [name, data] : merged) {
        const auto it = ours.find(name);
        if (it != ours.end() && it->second == data)
            continue;
        makeParents(root, name);
        std::string error;
        if (!replaceFile(root / pathFromUtf8(name), data, &error))
            throw StoreError(error);
    }
    // Second pass: entries of ours that the merge dropped are deleted; a file already gone (remove
    // returns false without an error) is not a failure.
    for (const auto& [name, data] : ours) {
        if (merged.count(name))
            continue;
        std::error_code ec;
        if (!fs::remove(root / pathFromUtf8(name), ec) && ec)
            throw StoreError("Cannot delete " + (root / pathFromUtf8(name)).string() + ": " +
                             ec.message());
        removeEmptyParents(root, name);
    }
}

// Three-way merge of two INI texts key by key, starting from `ours`; keys both sides changed
// keep this side's value and are listed in `bothChanged`.
std::string mergeIni(const IniText& base, const IniText& theirs, IniText ours,
                     std::vector<std::string>& bothChanged) {
    // Tells a missing key (nullopt) from one with an empty value, so a key deleted on one side
    // differs from one set to "".
    auto value = [](const IniText& ini, const std::string& sec,
                    const std::string& key) -> std::optional<std::string> {
        if (!ini.hasKey(sec, key))
            return std::nullopt;
        return ini.getString(sec, key, "");
    };
    // Keys come from theirs and from base, so the other writer's additions and its deletions are
    // both seen; a key present only in ours is never visited and stays. A key in both sides is
    // visited twice, which the duplicate check below keeps to one listing.
    for (const IniText* side : {&theirs, &base})
        for (const auto& sec : side->sections())
            for (const auto& key : side->keys(sec)) {
                const auto b = value(base, sec, key);
                const auto t = value(theirs, sec, key);
                const auto o = value(ours, sec, key);
                // Example: base "1", theirs "2", ours "1" gives ours "2"; base "1", theirs "2",
                // ours "3" keeps "3" and lists the key; theirs equal to ours or to base changes
                // nothing.
                if (t == o || t == b)
                    continue;
                if (o == b) {
                    if (t)
                        ours.writeString(sec, key, *t);
                    else
                        ours.deleteKey(sec, key);
                } else if (std::find(bothChanged.begin(), bothChanged.end(), key) ==
                           bothChanged.end()) {
                    bothChanged.push_back(key);
                }
            }
    return ours.text();
}

} // namespace

// The normalized absolute form lets two spellings of one file give the same target, which
// holdsLockOn compares exactly.
fs::path saveTargetOf(const fs::path& path) {
    return resolveLinkTarget(fs::absolute(path).lexically_normal());
}

// The lock sits beside the file it guards: "me.vrx" gives "me.vrx.lock".
fs::path writersLockOf(const fs::path& passwordFile) {
    fs::path lock = passwordFile;
    return lock += ".lock";
}

bool PasswordFile::holdsLockOn(const fs::path& target) const {
    return heldLock_ && heldLockTarget_ == target;
}

bool PasswordFile::lockUnlessHeld(const fs::path& target, std::optional<FileLock>& lock,
                                  std::string& why) const {
    // Under a lock held by holdLock for this target, `lock` stays empty; otherwise it owns a fresh
    // lock for the caller's scope, waiting up to kLockWait.
    if (holdsLockOn(target))
        return true;
    lock = FileLock::acquire(writersLockOf(target), kLockWait, &why);
    return lock.has_value();
}

Result PasswordFile::holdLock(const fs::path& path, std::chrono::milliseconds wait) {
    const auto target = saveTargetOf(path);
    if (holdsLockOn(target))
        return Result::success();
    // Only one lock is held at a time: a lock on another file is dropped before waiting for this
    // one.
    releaseLock();
    std::string why;
    auto lock = FileLock::acquire(writersLockOf(target), wait, &why);
    if (!lock)
        return Result::failure(Status::Failed, "Cannot change " + path.string() + ": " + why + ".");
    heldLock_ = std::move(lock);
    heldLockTarget_ = target;
    return Result::success();
}

void PasswordFile::releaseLock() {
    heldLock_.reset();
    heldLockTarget_.clear();
}

void PasswordFile::rememberBase(const fs::path& target, std::string bytes,
                                const EntryCache::FileId& id) {
    // The base is what changedOnDisk and takeInDiskChanges compare against; the time records when
    // its identity was taken.
    baseTarget_ = target;
    baseBytes_ = std::move(bytes);
    baseId_ = id;
    baseCheckedAtNs_ = EntryCache::clockNs();
}

std::string PasswordFile::legacyBytesOf(std::string_view fileBytes) const {
    // Bytes that do not look sealed are already the legacy form and come back as a copy.
    if (!crypto::looksSealed(fileBytes))
        return std::string(fileBytes);
    crypto::SealedHeader header;
    try {
        header = crypto::readSealedHeader(fileBytes);
    } catch (const crypto::CryptError& e) {
        throw StoreError(e.what());
    }
    std::string plain;
    // Tries each key whose salt and KDF parameters match the header; knownKeys_ also holds keys
    // used earlier in this session, so a file written before a password change still opens.
    for (const auto& key : knownKeys_)
        if (key->salt() == header.salt && key->params() == header.kdf &&
            crypto::openSealedBytes(fileBytes, header, *key, plain))
            return plain;
    throw StoreError("it is encrypted with another access password");
}

void PasswordFile::forgetBase() {
    baseTarget_.clear();
    baseBytes_.clear();
    baseId_ = {};
    baseCheckedAtNs_ = 0;
}

bool PasswordFile::changedOnDisk() const {
    // With no base, nothing was loaded or written, so there is nothing to compare.
    if (baseTarget_.empty())
        return false;
    FileId id;
    // A file whose identity cannot be read (for example, one that is gone) counts as changed.
    if (!fileIdOf(baseTarget_, id))
        return true;
    // Fast path without reading: the identity matches, has a nonzero inode, and
    // EntryCache::identityTrusted accepts it given when it was taken and the 3 s clock margin.
    if (id == baseId_ && baseId_.ino != 0 &&
        EntryCache::identityTrusted(baseId_, baseCheckedAtNs_, kFileClockMarginNs))
        return false;
    // The time is taken before the read, so the recorded check time is never later than the bytes
    // it vouches for.
    const auto checkedAt = EntryCache::clockNs();
    std::string disk;
    if (!readFileBytes(baseTarget_, disk, id))
        return true;
    // The bytes decide. When they are equal, the new identity and time are stored (the members are
    // mutable for this const method), so the next call can take the fast path.
    if (disk != baseBytes_)
        return true;
    baseId_ = id;
    baseCheckedAtNs_ = checkedAt;
    return false;
}

Result PasswordFile::takeInDiskChanges(const fs::path& target, std::string& notice,
                                       std::string& disk, EntryCache::FileId& diskId) {
    const auto checkedAt = EntryCache::clockNs();
    diskId = {};
    // On a failed read, `disk` and `diskId` are cleared so that a caller never takes them for a
    // new base.
    if (!readFileBytes(target, disk, diskId)) {
        diskId = {};
        disk.clear();
        // A vanished file is not an error: the notice says so and the Workspace keeps its content.
        if (errno == ENOENT) {
            notice = target.string() + " had been removed or renamed elsewhere.";
            return Result::success();
        }
        return Result::failure(Status::Failed,
                               "Cannot read " + target.string() + ": " + std::strerror(errno));
    }
    // Same bytes as the base: nothing to merge; only the identity and check time are refreshed.
    if (disk == baseBytes_) {
        baseId_ = diskId;
        baseCheckedAtNs_ = checkedAt;
        return Result::success();
    }
    // Three-way merge: base is the file as last read or written, theirs is the file now on disk,
    // and ours is the Workspace's current entries from the cache.
    EntryMap base, theirs, ours;
    try {
        base = entryMapOf(legacyBytesOf(baseBytes_));
        theirs = entryMapOf(legacyBytesOf(disk));
    } catch (const StoreError& e) {
        return Result::failure(Status::Failed, "Another program replaced " + target.string() +
                                                   " with a file this program cannot read (" +
                                                   e.what() +
                                                   "); it was not saved, so that neither is lost.");
    }
    const auto root = workspace_->root();
    for (const auto* e : cache_->collect(root))
        ours.emplace(e->name, e->data);

    MergeHooks hooks;
    // Decrypts the record with the given title, writes that title into its Item Title key and
    // encrypts it again; a record that fails to decrypt is returned unchanged.
    hooks.retitleItem = [this](const std::string& data, const std::string& title) {
        try {
            IniText ini(cipher_.decrypt(data, title));
            ini.writeString(kItemSectionName, kItemTitleKey, title);
            return cipher_.encrypt(ini.text());
        } catch (const crypto::CryptError&) {
            return data; // a record that cannot be read is kept as it is
        }
    };
    // Merges the account record key by key. A record missing from base merges against an empty
    // INI, so a key that both sides hold with different values is listed as changed on both.
    hooks.mergeAccount = [this](const std::string& b, const std::string& t, const std::string& o,
                                std::vector<std::string>& both) {
        try {
            const IniText bi(b.empty() ? std::string() : cipher_.decrypt(b, kUserRecordName));
            std::string merged = mergeIni(bi, IniText(cipher_.decrypt(t, kUserRecordName)),
                                          IniText(cipher_.decrypt(o, kUserRecordName)), both);
            // Both sides stamping a log-in is no news to the user.
            std::erase(both, std::string("Time"));
            return cipher_.encrypt(merged);
        } catch (const crypto::CryptError&) {
            // If any of the three versions fails to decrypt, ours is kept whole and "record" is
            // listed as changed on both sides.
            both.push_back("record");
            return o;
        }
    };
    const auto merged = mergeEntries(base, theirs, ours, hooks);
    // Only entries that differ are touched; then the merge report becomes the notice.
    applyToWorkspace(root, ours, merged.entries);
    notice = merged.report.text();
    return Result::success();
}

Result PasswordFile::refreshFromDisk() {
    if (baseTarget_.empty())
        return Result::success();
    const auto target = baseTarget_;
    std::optional<FileLock> ownLock;
    // A lock taken here lives in ownLock and is released on every return.
    if (std::string why; !lockUnlessHeld(target, ownLock, why))
        return Result::failure(Status::Failed, "Cannot read " + target.string() + ": " + why + ".");
    std::string notice, disk;
    EntryCache::FileId diskId;
    try {
        // StoreError from merging or writing the Workspace becomes a failure result instead of
        // escaping.
        if (auto taken = takeInDiskChanges(target, notice, disk, diskId); !taken.ok())
            return taken;
    } catch (const StoreError& e) {
        return Result::failure(Status::Failed, e.what());
    }
    // The Workspace now holds what is on disk (and any change of its own not yet saved).
    if (!disk.empty())
        rememberBase(target, std::move(disk), diskId);
    // Success carries the merge notice, which is empty when nothing differed.
    Result result = Result::success();
    result.notice = std::move(notice);
    return result;
}

} // namespace vrx::store
