#pragma once

#include "store/ArchiveEntry.h"

#include <memory>
#include <vector>

namespace vrx::store {

// Deflates entries at the archive's level through one zlib stream that is reset between
// them: setting a stream up (about 256 KiB of buffers) costs more than deflating a record of
// a few hundred bytes.
class EntryCompressor {
public:
    EntryCompressor();
    ~EntryCompressor();
    EntryCompressor(const EntryCompressor&) = delete;
    EntryCompressor& operator=(const EntryCompressor&) = delete;

    // Fills `compressed`, `crc` and `method` of the entry from its data. Throws StoreError.
    void compress(ArchiveEntry& entry);

private:
    struct Stream;
    std::unique_ptr<Stream> stream_;
};

// Compresses every entry, spread over the machine's cores when there are many of them (a
// save after a large import deflates thousands of records). Throws StoreError.
void compressEntries(const std::vector<ArchiveEntry*>& entries);

} // namespace vrx::store
