#include "store/EntryCache.h"

#include "store/DirListing.h"
#include "store/EntryCompressor.h"
#include "store/StoreError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vrx::store {

std::int64_t EntryCache::clockNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

bool EntryCache::identityTrusted(const FileId& id, std::int64_t checkedAtNs,
                                 std::int64_t marginNs) {
    return id.mtimeNs + marginNs < checkedAtNs;
}

EntryCache::FileId EntryCache::idOf(const struct stat& st) {
    EntryCache::FileId id;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.size = static_cast<std::uint64_t>(st.st_size);
    id.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    id.ctimeNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
    return id;
}

namespace {

// Reads a regular file without following a symlink; its identity is taken before reading.
bool readFile(int dirFd, const char* name, std::string& out, struct stat& st) {
    const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        out.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < out.size()) {
            const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        // A file that grew or shrank while it was read is read again by the next save.
        ok = got == out.size();
        char extra;
        if (ok && ::read(fd, &extra, 1) != 0)
            ok = false;
    }
    ::close(fd);
    return ok;
}

} // namespace

void EntryCache::adopt(std::vector<ArchiveEntry> entries, const std::vector<FileId>& ids) {
    entries_.clear();
    const std::int64_t now = clockNs();
    for (std::size_t i = 0; i < entries.size() && i < ids.size(); ++i) {
        if (entries[i].isDirectory)
            continue;
        std::string name = entries[i].name;
        entries_[name] = Cached{std::move(entries[i]), ids[i], now};
    }
}

std::vector<const ArchiveEntry*> EntryCache::collect(const std::filesystem::path& root) {
    std::unordered_map<std::string, Cached> next;
    next.reserve(entries_.size() + 16);
    std::vector<std::string> order;
    std::vector<ArchiveEntry*> toCompress; // into `next`, whose elements stay where they are
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw StoreError("Cannot read the directory " + root.string() + ": " +
                         std::strerror(errno));
    try {
        walk(fd, root, "", next, order, toCompress, clockNs());
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    compressEntries(toCompress);
    entries_ = std::move(next);
    std::vector<const ArchiveEntry*> out;
    out.reserve(order.size());
    for (const auto& name : order)
        out.push_back(&entries_.at(name).entry);
    return out;
}

void EntryCache::walk(int dirFd, const std::filesystem::path& dir, const std::string& prefix,
                      std::unordered_map<std::string, Cached>& next,
                      std::vector<std::string>& order, std::vector<ArchiveEntry*>& toCompress,
                      std::int64_t now) {
    std::vector<DirChild> children;
    if (!listDirectory(dirFd, children))
        throw StoreError("Cannot read the directory " + dir.string() + ": " + std::strerror(errno));
    for (const auto& child : children) {
        const char* name = child.name.c_str();
        std::string rel = prefix.empty() ? child.name : prefix + "/" + child.name;
        if (child.type == DirChild::Type::Directory) {
            const int sub = openSubdirectory(dirFd, name);
            if (sub < 0)
                throw StoreError("Cannot read the directory " + (dir / child.name).string() + ": " +
                                 std::strerror(errno));
            try {
                walk(sub, dir / child.name, rel, next, order, toCompress, now);
            } catch (...) {
                ::close(sub);
                throw;
            }
            ::close(sub);
            continue;
        }
        if (child.type != DirChild::Type::File)
            continue;
        const auto old = entries_.find(rel);
        struct stat st {};
        if (old != entries_.end() && ::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            idOf(st) == old->second.id &&
            identityTrusted(old->second.id, old->second.checkedAtNs)) {
            next.emplace(rel, std::move(old->second));
            entries_.erase(old);
            order.push_back(std::move(rel));
            continue;
        }
        Cached c;
        if (!readFile(dirFd, name, c.entry.data, st))
            throw StoreError("Cannot read " + (dir / child.name).string() + ": " +
                             std::strerror(errno));
        c.id = idOf(st);
        c.checkedAtNs = now;
        if (old != entries_.end() && old->second.entry.data == c.entry.data) {
            c.entry = std::move(old->second.entry);
            entries_.erase(old);
            next.emplace(rel, std::move(c));
        } else {
            c.entry.name = rel;
            c.entry.dosDate = dosDateOf(st.st_mtim.tv_sec);
            const auto placed = next.emplace(rel, std::move(c)).first;
            toCompress.push_back(&placed->second.entry);
        }
        order.push_back(std::move(rel));
    }
}

} // namespace vrx::store
