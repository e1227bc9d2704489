#pragma once

#include <cstdint>
#include <string>

namespace vrx::store {

// One file of the archive with both forms of its data: the compressed bytes as they lie in
// the archive (so an unchanged entry can be written again without deflating it) and the
// plain bytes.
struct ArchiveEntry {
    std::string name;       // "/"-separated path relative to the Workspace
    std::string data;       // the file's bytes
    std::string compressed; // raw deflate stream (method 8), or the stored bytes (method 0)
    std::uint32_t crc = 0;
    std::uint64_t size = 0; // the uncompressed size the archive declares (reading only)
    std::uint32_t dosDate = 0;
    int method = 8;
    bool isDirectory = false; // a "name/" entry from another writer
};

// Deflate level of every entry written.
inline constexpr int kArchiveLevel = 8;

// Fills `compressed` and `crc` of an entry from its data (raw deflate at level 8).
void compressEntry(ArchiveEntry& entry);

// DOS date and time of a local time stamp (seconds since the epoch), and back.
std::uint32_t dosDateOf(std::int64_t unixSeconds);
std::int64_t unixTimeOfDosDate(std::uint32_t dosDate);

} // namespace vrx::store
