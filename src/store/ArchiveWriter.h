#pragma once

#include "store/ArchiveEntry.h"

#include <minizip/zip.h>

#include <string>
#include <string_view>

#include "store/MemoryZipIo.h"

namespace vrx::store {

// Builds a ZIP archive in memory behind a prefix (the password file's header). Entries are
// added already compressed (minizip's raw mode) with their CRC and sizes, so the bytes of an
// unchanged entry are reused as they are; the archive's offsets are those of a standalone
// archive. No directory entries, no zip64 fields.
class ArchiveWriter {
public:
    explicit ArchiveWriter(std::string_view prefix, std::size_t expectedSize = 0);
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    // False when minizip refused the entry.
    bool add(const ArchiveEntry& entry);

    // Closes the archive; the prefix followed by the archive. Throws StoreError on failure.
    std::string finish();

private:
    std::string buffer_;
    MemoryWriteStream stream_;
    zipFile zf_ = nullptr;
};

} // namespace vrx::store
