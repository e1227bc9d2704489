#include "store/EntryCache.h"

#include "store/StoreError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vrx::store {

namespace {

// Wider than any file system clock's step, so "clearly before" holds.
constexpr std::int64_t kRacyMarginNs = 100'000'000;

std::int64_t nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

EntryCache::FileId idOf(const struct stat& st) {
    EntryCache::FileId id;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.size = static_cast<std::uint64_t>(st.st_size);
    id.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    id.ctimeNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
    return id;
}

// Reads a regular file without following a symlink; its identity is taken before reading.
bool readFile(const std::filesystem::path& p, std::string& out, struct stat& st) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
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

void EntryCache::adopt(const std::filesystem::path& root, std::vector<ArchiveEntry> entries) {
    entries_.clear();
    const std::int64_t now = nowNs();
    for (auto& e : entries) {
        if (e.isDirectory)
            continue;
        struct stat st {};
        if (::lstat((root / e.name).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        std::string name = e.name;
        entries_[name] = Cached{std::move(e), idOf(st), now};
    }
}

std::vector<const ArchiveEntry*> EntryCache::collect(const std::filesystem::path& root) {
    std::unordered_map<std::string, Cached> next;
    next.reserve(entries_.size() + 16);
    std::vector<std::string> order;
    walk(root, "", next, order, nowNs());
    entries_ = std::move(next);
    std::vector<const ArchiveEntry*> out;
    out.reserve(order.size());
    for (const auto& name : order)
        out.push_back(&entries_.at(name).entry);
    return out;
}

void EntryCache::walk(const std::filesystem::path& dir, const std::string& prefix,
                      std::unordered_map<std::string, Cached>& next,
                      std::vector<std::string>& order, std::int64_t now) {
    std::error_code ec;
    std::vector<std::pair<std::string, bool>> children; // name, is directory
    std::filesystem::directory_iterator it(dir, ec), end;
    if (ec)
        throw StoreError("Cannot read the directory " + dir.string() + ": " + ec.message());
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        const auto st = it->symlink_status(sec);
        if (sec)
            continue;
        if (std::filesystem::is_directory(st))
            children.emplace_back(it->path().filename().string(), true);
        else if (std::filesystem::is_regular_file(st))
            children.emplace_back(it->path().filename().string(), false);
    }
    if (ec)
        throw StoreError("Cannot read the directory " + dir.string() + ": " + ec.message());
    std::sort(children.begin(), children.end());

    for (const auto& [name, isDir] : children) {
        const auto path = dir / name;
        std::string rel = prefix.empty() ? name : prefix + "/" + name;
        if (isDir) {
            walk(path, rel, next, order, now);
            continue;
        }
        const auto old = entries_.find(rel);
        struct stat st {};
        if (old != entries_.end() && ::lstat(path.c_str(), &st) == 0 &&
            idOf(st) == old->second.id &&
            old->second.id.mtimeNs + kRacyMarginNs < old->second.checkedAtNs) {
            next.emplace(rel, std::move(old->second));
            entries_.erase(old);
            order.push_back(std::move(rel));
            continue;
        }
        Cached c;
        if (!readFile(path, c.entry.data, st))
            throw StoreError("Cannot read " + path.string() + ": " + std::strerror(errno));
        c.id = idOf(st);
        c.checkedAtNs = now;
        if (old != entries_.end() && old->second.entry.data == c.entry.data) {
            c.entry = std::move(old->second.entry);
            entries_.erase(old);
        } else {
            c.entry.name = rel;
            c.entry.dosDate = dosDateOf(st.st_mtim.tv_sec);
            compressEntry(c.entry);
        }
        next.emplace(rel, std::move(c));
        order.push_back(std::move(rel));
    }
}

} // namespace vrx::store
