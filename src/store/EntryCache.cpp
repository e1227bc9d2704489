/*
 * Keeps each Workspace file's compressed entry keyed by its archive path, together with the file's
 * identity and the time its bytes were last checked. adopt fills the cache after unpacking.
 * collect walks the tree, reuses entries whose identity is trusted or whose bytes still match, and
 * reads and queues the rest. It then deflates the queue in one batch and replaces the whole cache
 * with what the walk found, so files no longer on disk drop out.
 */
#include "store/EntryCache.h"

#include "store/EntryCompressor.h"
#include "store/StoreError.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace vrx::store {

std::int64_t EntryCache::clockNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool EntryCache::identityTrusted(const FileId& id, std::int64_t checkedAtNs,
                                 std::int64_t marginNs) {
    // With the default 100 ms margin, a file modified at 5.00 s and checked at 5.05 s is not
    // trusted and is read again, while one checked at 5.20 s is trusted.
    return id.mtimeNs + marginNs < checkedAtNs;
}

void EntryCache::adopt(std::vector<ArchiveEntry> entries, const std::vector<FileId>& ids) {
    entries_.clear();
    const std::int64_t now = clockNs();
    // Stops at the shorter of the two vectors, so an entry without an identity is not cached.
    for (std::size_t i = 0; i < entries.size() && i < ids.size(); ++i) {
        if (entries[i].isDirectory)
            continue;
        std::string name = entries[i].name;
        // Every adopted entry gets the same check time, taken after the files were written.
        entries_[name] = Cached{std::move(entries[i]), ids[i], now};
    }
}

std::vector<const ArchiveEntry*> EntryCache::collect(const std::filesystem::path& root) {
    std::unordered_map<std::string, Cached> next;
    // Room for the current count plus a few new files, so the map rarely rehashes during the walk.
    next.reserve(entries_.size() + 16);
    std::vector<std::string> order;
    std::vector<ArchiveEntry*> toCompress; // into `next`, whose elements stay where they are
    const DirHandle dir = DirHandle::open(root);
    if (!dir.valid())
        throw StoreError("Cannot read the directory " + root.string() + ": " +
                         std::strerror(errno));
    // All files share one check time, taken before any is read, so a file written during the walk
    // has a modification time after it and is not trusted next time.
    walk(dir, root, "", next, order, toCompress, clockNs());
    // Deflating waits until the walk ends, so every changed file reaches compressEntries in one
    // batch it can spread over threads.
    compressEntries(toCompress);
    // Only `next` survives, so cached entries the walk did not meet are dropped here.
    entries_ = std::move(next);
    std::vector<const ArchiveEntry*> out;
    out.reserve(order.size());
    // `order` holds the depth-first sequence, which the map does not keep; at() finds each name,
    // since every name in `order` was placed in `next`.
    for (const auto& name : order)
        out.push_back(&entries_.at(name).entry);
    return out;
}

void EntryCache::walk(const DirHandle& handle, const std::filesystem::path& dir,
                      const std::string& prefix, std::unordered_map<std::string, Cached>& next,
                      std::vector<std::string>& order, std::vector<ArchiveEntry*>& toCompress,
                      std::int64_t now) {
    std::vector<DirChild> children;
    if (!handle.list(children))
        throw StoreError("Cannot read the directory " + dir.string() + ": " + std::strerror(errno));
    for (const auto& child : children) {
        std::string rel = prefix.empty() ? child.name : prefix + "/" + child.name;
        if (child.type == DirChild::Type::Directory) {
            const DirHandle sub = handle.openSub(child.name);
            if (!sub.valid())
                throw StoreError("Cannot read the directory " +
                                 (dir / pathFromUtf8(child.name)).string() + ": " +
                                 std::strerror(errno));
            walk(sub, dir / pathFromUtf8(child.name), rel, next, order, toCompress, now);
            continue;
        }
        if (child.type != DirChild::Type::File)
            continue;
        const auto old = entries_.find(rel);
        FileId id;
        // The fast path: the identity is the same as at the last check and that check came well
        // after the last write, so the cached compressed entry moves over without reading the
        // file.
        if (old != entries_.end() && handle.fileId(child.name, id) && id == old->second.id &&
            identityTrusted(old->second.id, old->second.checkedAtNs)) {
            next.emplace(rel, std::move(old->second));
            entries_.erase(old);
            order.push_back(std::move(rel));
            continue;
        }
        Cached c;
        // Otherwise the file is read, which also gives its current identity.
        if (!handle.readFile(child.name, c.entry.data, c.id))
            throw StoreError("Cannot read " + (dir / pathFromUtf8(child.name)).string() + ": " +
                             std::strerror(errno));
        c.checkedAtNs = now;
        // Bytes equal to the cached copy keep its compressed data, name and date, with only
        // identity and check time renewed, so a touched but unchanged file is not deflated again.
        if (old != entries_.end() && old->second.entry.data == c.entry.data) {
            c.entry = std::move(old->second.entry);
            entries_.erase(old);
            next.emplace(rel, std::move(c));
        } else {
            c.entry.name = rel;
            // The archive date comes from the modification time in whole seconds.
            c.entry.dosDate = dosDateOf(c.id.mtimeNs / 1'000'000'000);
            const auto placed = next.emplace(rel, std::move(c)).first;
            // The entry's address inside `next` is queued; unordered_map nodes do not move when
            // the map grows.
            toCompress.push_back(&placed->second.entry);
        }
        order.push_back(std::move(rel));
    }
}

} // namespace vrx::store
