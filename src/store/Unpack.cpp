#include "store/Unpack.h"

#include "store/DirListing.h"
#include "store/StoreError.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vrx::store {

namespace {

// Descriptors of the directory being filled and of its parents, by path relative to the
// unpack directory. Only this one chain stays open: entries come grouped by directory, and
// a descriptor per group would run out of descriptors with a few thousand groups.
class DirFds {
public:
    explicit DirFds(const std::filesystem::path& root) : root_(root) {
        const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            fail("Cannot open", root.string());
        chain_.push_back({"", fd});
    }
    ~DirFds() {
        for (const auto& [rel, fd] : chain_)
            ::close(fd);
    }
    DirFds(const DirFds&) = delete;
    DirFds& operator=(const DirFds&) = delete;

    int get(const std::string& rel) {
        // Keep the longest open prefix of `rel` (a whole path ending at a "/" or the end).
        while (chain_.size() > 1) {
            const std::string& open = chain_.back().first;
            if (rel.compare(0, open.size(), open) == 0 &&
                (rel.size() == open.size() || rel[open.size()] == '/'))
                break;
            ::close(chain_.back().second);
            chain_.pop_back();
        }
        while (chain_.back().first.size() < rel.size()) {
            const std::string& open = chain_.back().first;
            const std::size_t from = open.empty() ? 0 : open.size() + 1;
            const auto slash = rel.find('/', from);
            const std::string next = rel.substr(0, slash);
            const std::string leaf = next.substr(from);
            const int parent = chain_.back().second;
            if (::mkdirat(parent, leaf.c_str(), 0700) != 0 && errno != EEXIST)
                fail("Cannot create", (root_ / next).string());
            const int fd = openSubdirectory(parent, leaf.c_str());
            if (fd < 0)
                fail("Cannot create", (root_ / next).string());
            chain_.push_back({next, fd});
        }
        return chain_.back().second;
    }

    [[noreturn]] static void fail(const char* what, const std::string& path) {
        throw StoreError(std::string(what) + " " + path + ": " + std::strerror(errno));
    }

private:
    std::filesystem::path root_;
    std::vector<std::pair<std::string, int>> chain_;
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

void writeAll(int fd, const std::string& bytes, const std::filesystem::path& p) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            DirFds::fail("Cannot write", p.string());
        done += static_cast<std::size_t>(n);
    }
}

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
        const int parent =
            dirs.get(slash == std::string::npos ? std::string() : e.name.substr(0, slash));
        const char* leaf = e.name.c_str() + (slash == std::string::npos ? 0 : slash + 1);
        const int fd =
            ::openat(parent, leaf, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            DirFds::fail("Cannot create", (dir / e.name).string());
        struct stat st {};
        try {
            writeAll(fd, e.data, dir / e.name);
            const timespec stamps[2] = {{0, UTIME_OMIT},
                                        {static_cast<time_t>(times.of(e.dosDate)), 0}};
            ::futimens(fd, stamps);
            if (::fstat(fd, &st) != 0)
                DirFds::fail("Cannot write", (dir / e.name).string());
        } catch (...) {
            ::close(fd);
            throw;
        }
        if (::close(fd) != 0)
            DirFds::fail("Cannot write", (dir / e.name).string());
        ids[i] = EntryCache::idOf(st);
    }
    return ids;
}

} // namespace vrx::store
