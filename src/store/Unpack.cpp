#include "store/Unpack.h"

#include "store/DirListing.h"
#include "store/StoreError.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace vrx::store {

namespace {

// Descriptors of the directories made so far, by path relative to the unpack directory.
class DirFds {
public:
    explicit DirFds(const std::filesystem::path& root) : root_(root) {
        const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            fail("Cannot open", root.string());
        fds_[""] = fd;
    }
    ~DirFds() {
        for (const auto& [rel, fd] : fds_)
            ::close(fd);
    }
    DirFds(const DirFds&) = delete;
    DirFds& operator=(const DirFds&) = delete;

    int get(const std::string& rel) {
        if (const auto it = fds_.find(rel); it != fds_.end())
            return it->second;
        const auto slash = rel.rfind('/');
        const int parent = get(slash == std::string::npos ? std::string() : rel.substr(0, slash));
        const std::string leaf = slash == std::string::npos ? rel : rel.substr(slash + 1);
        if (::mkdirat(parent, leaf.c_str(), 0700) != 0 && errno != EEXIST)
            fail("Cannot create", (root_ / rel).string());
        const int fd = openSubdirectory(parent, leaf.c_str());
        if (fd < 0)
            fail("Cannot create", (root_ / rel).string());
        fds_[rel] = fd;
        return fd;
    }

    [[noreturn]] static void fail(const char* what, const std::string& path) {
        throw StoreError(std::string(what) + " " + path + ": " + std::strerror(errno));
    }

private:
    std::filesystem::path root_;
    std::unordered_map<std::string, int> fds_;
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
