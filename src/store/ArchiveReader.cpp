/*
 * Opens a ZIP image held in memory through minizip's memory I/O and copies each entry's raw
 * compressed bytes out without inflating them. The archive is rejected on the first bad name,
 * flag, method, size or read. inflateEntry later turns one entry into plain bytes, bounded by its
 * declared size and checked against its CRC; readArchive does both steps for every entry.
 */
#include "store/ArchiveReader.h"

#include "store/MemoryZipIo.h"
#include "store/StoreError.h"

#include <minizip/unzip.h>
#include <zlib.h>

namespace vrx::store {

namespace {

// Deflate never expands more than about 1032 to 1; a larger claim is forged, and believing
// it would make a file of a few hundred bytes allocate and clear hundreds of megabytes.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
// Headroom for tiny entries, where stream overhead outweighs the ratio: even 0 compressed bytes
// may claim up to 1024.
constexpr std::uint64_t kDeflateSlack = 1024;

struct UnzCloser {
    unzFile f;
    ~UnzCloser() { unzClose(f); }
};

std::string inflateRaw(const std::string& compressed, std::uint64_t size, const std::string& name) {
    // The output is sized from the declared size up front, so inflation can never write past it.
    std::string out(size, '\0');
    z_stream zs{};
    // Negative window bits select a raw deflate stream, with no zlib header or trailer, as ZIP
    // stores it.
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK)
        throw StoreError("cannot inflate \"" + name + "\"");
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    zs.avail_in = static_cast<uInt>(compressed.size());
    // One spare byte tells an entry longer than it claims from one of the right size.
    char spare = 0;
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = inflate(&zs, Z_FINISH);
    // Z_BUF_ERROR with a full buffer means output is still pending; the retry into the spare byte
    // lets total_out exceed size, which the check below rejects.
    if (rc == Z_BUF_ERROR && zs.avail_out == 0) {
        zs.next_out = reinterpret_cast<Bytef*>(&spare);
        zs.avail_out = 1;
        rc = inflate(&zs, Z_FINISH);
    }
    const auto produced = zs.total_out;
    inflateEnd(&zs);
    // Truncated and overlong streams both fail here, e.g. a declared 100 bytes that inflate to 99
    // or 101.
    if (rc != Z_STREAM_END || produced != size)
        throw StoreError("the entry \"" + name + "\" is damaged");
    return out;
}

} // namespace

std::string entryNameProblem(std::string_view name) {
    if (name.empty())
        return "an entry has no name";
    const std::string quoted = "the entry \"" + std::string(name) + "\"";
    if (name.find('\0') != std::string_view::npos)
        return quoted + " has a zero byte in its name";
    if (name.find('\\') != std::string_view::npos)
        return quoted + " has a backslash in its name";
    if (name.front() == '/')
        return quoted + " has an absolute path";
    if (name.size() >= 2 && name[1] == ':')
        return quoted + " has a drive letter";
    // Example: "a/./b" splits into "a", ".", "b" and fails on "."; "a//b" fails on its empty part;
    // "a/b/" drops the trailing slash and passes.
    std::string_view rest = name;
    if (rest.back() == '/')
        rest.remove_suffix(1);
    while (true) {
        const auto slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part.empty() || part == "." || part == "..")
            return quoted + " would leave the Workspace";
        if (slash == std::string_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }
    return {};
}

std::vector<ArchiveEntry> readArchiveCompressed(std::string_view bytes) {
    MemoryReadStream stream{bytes, 0};
    zlib_filefunc64_def io = memoryReadFunctions(stream);
    unzFile uf = unzOpen2_64("memory", &io);
    if (!uf)
        throw StoreError("the archive is damaged");
    UnzCloser closer{uf};

    std::vector<ArchiveEntry> entries;
    std::uint64_t total = 0;
    for (int rc = unzGoToFirstFile(uf); rc != UNZ_END_OF_LIST_OF_FILE; rc = unzGoToNextFile(uf)) {
        if (rc != UNZ_OK)
            throw StoreError("the archive is damaged");
        unz_file_info64 info{};
        char nameBuf[1024];
        if (unzGetCurrentFileInfo64(uf, &info, nameBuf, sizeof nameBuf, nullptr, 0, nullptr, 0) !=
                UNZ_OK ||
            info.size_filename >= sizeof nameBuf)
            throw StoreError("the archive is damaged");
        ArchiveEntry e;
        e.name.assign(nameBuf, info.size_filename);
        if (auto why = entryNameProblem(e.name); !why.empty())
            throw StoreError(why);
        // Bit 0 of the general-purpose flag marks an encrypted entry.
        if (info.flag & 1)
            throw StoreError("the entry \"" + e.name + "\" is encrypted");
        if (info.compression_method != 0 && info.compression_method != Z_DEFLATED)
            throw StoreError("the entry \"" + e.name + "\" uses an unknown compression");
        // The compressed size is bounded by the input first, so the product cannot overflow; e.g.
        // 100 compressed bytes may claim at most 100 × 1032 + 1024 = 104224.
        if (info.compressed_size > bytes.size() ||
            info.uncompressed_size > info.compressed_size * kMaxDeflateRatio + kDeflateSlack)
            throw StoreError("the entry \"" + e.name + "\" claims a size its data cannot have");
        // Sums the declared sizes of all entries, directories included, before any is inflated, so
        // an oversized archive fails without unpacking anything.
        if ((total += info.uncompressed_size) > kMaxUnpackedTotal)
            throw StoreError("its entries would take more than " +
                             std::to_string(kMaxUnpackedTotal >> 20) + " MB unpacked");
        e.method = static_cast<int>(info.compression_method);
        e.crc = static_cast<std::uint32_t>(info.crc);
        e.dosDate = static_cast<std::uint32_t>(info.dosDate);
        e.size = info.uncompressed_size;
        e.isDirectory = e.name.back() == '/';

        int method = 0, level = 0;
        // The last argument 1 opens the entry raw: reads return the stored bytes, not inflated
        // ones.
        if (unzOpenCurrentFile2(uf, &method, &level, 1) != UNZ_OK)
            throw StoreError("the entry \"" + e.name + "\" is damaged");
        e.compressed.resize(info.compressed_size);
        std::size_t got = 0;
        // Reads in chunks of at most 1 GiB because the read length is an unsigned int; a zero or
        // error result ends the loop, and the size check below throws.
        while (got < e.compressed.size()) {
            const int n = unzReadCurrentFile(
                uf, e.compressed.data() + got,
                static_cast<unsigned>(std::min<std::size_t>(e.compressed.size() - got, 1u << 30)));
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        unzCloseCurrentFile(uf);
        if (got != e.compressed.size())
            throw StoreError("the entry \"" + e.name + "\" is damaged");

        // A stored entry's bytes become its data unchanged, so both sizes must agree.
        if (e.method == 0 && info.compressed_size != info.uncompressed_size)
            throw StoreError("the entry \"" + e.name + "\" is damaged");
        entries.push_back(std::move(e));
    }
    return entries;
}

void inflateEntry(ArchiveEntry& e) {
    if (e.method == 0)
        e.data = e.compressed;
    else
        e.data = inflateRaw(e.compressed, e.size, e.name);
    // The CRC covers the plain bytes, so stored and deflated entries are checked alike.
    const auto crc =
        crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size()));
    if (crc != e.crc)
        throw StoreError("the entry \"" + e.name + "\" fails its checksum");
}

std::vector<ArchiveEntry> readArchive(std::string_view bytes) {
    auto entries = readArchiveCompressed(bytes);
    for (auto& e : entries)
        inflateEntry(e);
    return entries;
}

} // namespace vrx::store
