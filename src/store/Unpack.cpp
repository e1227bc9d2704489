#include "store/Unpack.h"

#include "common/FileSystem.h"
#include "store/StoreError.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace vrx::store {

namespace {

// Handles of the directory being filled and of its parents, by path relative to the
// unpack directory. Only this one chain stays open: entries come grouped by directory, and
// a handle per group would run out of descriptors with a few thousand groups.
class DirFds {
public:
    explicit DirFds(const std::filesystem::path& root) : root_(root) {
        DirHandle dir = DirHandle::open(root);
        if (!dir.valid())
            fail("Cannot open", root.string());
        chain_.emplace_back("", std::move(dir));
    }
    DirFds(const DirFds&) = delete;
    DirFds& operator=(const DirFds&) = delete;

    const DirHandle& get(const std::string& rel) {
        // Keep the longest open prefix of `rel` (a whole path ending at a "/" or the end).
        while (chain_.size() > 1) {
            const std::string& open = chain_.back().first;
            if (rel.compare(0, open.size(), open) == 0 &&
                (rel.size() == open.size() || rel[open.size()] == '/'))
                break;
            chain_.pop_back();
        }
        while (chain_.back().first.size() < rel.size()) {
            const std::string& open = chain_.back().first;
            const std::size_t from = open.empty() ? 0 : open.size() + 1;
            const auto slash = rel.find('/', from);
            const std::string next = rel.substr(0, slash);
            const std::string leaf = next.substr(from);
            const DirHandle& parent = chain_.back().second;
            if (!parent.makeSub(leaf))
                fail("Cannot create", (root_ / pathFromUtf8(next)).string());
            DirHandle sub = parent.openSub(leaf);
            if (!sub.valid())
                fail("Cannot create", (root_ / pathFromUtf8(next)).string());
            chain_.emplace_back(next, std::move(sub));
        }
        return chain_.back().second;
    }

    [[noreturn]] static void fail(const char* what, const std::string& path) {
        throw StoreError(std::string(what) + " " + path + ": " + std::strerror(errno));
    }

private:
    std::filesystem::path root_;
    std::vector<std::pair<std::string, DirHandle>> chain_;
};

// The local time of DOS dates. mktime reads the time-zone rules anew on every call (glibc
// stats /etc/localtime each time), and the entries of an archive share few hours, so each
// hour is converted once and the minutes and seconds are added.
class LocalDosTimes {
public:
    std::int64_t of(std::uint32_t dosDate) {
        const std::uint32_t hour = dosDate & ~0x7FFu;
        auto [it, fresh] = hours_.try_emplace(hour, 0);
        if (fresh)
            it->second = unixTimeOfDosDate(hour);
        return it->second + ((dosDate >> 5) & 0x3F) * 60 + (dosDate & 0x1F) * 2;
    }

private:
    std::unordered_map<std::uint32_t, std::int64_t> hours_;
};

} // namespace

std::vector<EntryCache::FileId> unpackEntries(const std::filesystem::path& dir,
                                              const std::vector<ArchiveEntry>& entries) {
    DirFds dirs(dir);
    LocalDosTimes times;
    std::vector<EntryCache::FileId> ids(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ArchiveEntry& e = entries[i];
        if (e.isDirectory) {
            dirs.get(e.name.substr(0, e.name.size() - 1));
            continue;
        }
        const auto slash = e.name.rfind('/');
        const DirHandle& parent =
            dirs.get(slash == std::string::npos ? std::string() : e.name.substr(0, slash));
        const std::string leaf = e.name.substr(slash == std::string::npos ? 0 : slash + 1);
        if (!parent.writeFile(leaf, e.data, times.of(e.dosDate), ids[i]))
            DirFds::fail("Cannot write", (dir / pathFromUtf8(e.name)).string());
    }
    return ids;
}

} // namespace vrx::store
