#pragma once

#include <minizip/ioapi.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace vrx::store {

// minizip file functions over memory, so no archive is ever written to disk as a file of
// its own. The "file name" minizip passes to open is ignored; each def reads or writes the
// stream it was made for.

struct MemoryReadStream {
    std::string_view bytes;
    std::uint64_t pos = 0;
};

// Positions seen by minizip start at 0 at offset `base` of `buffer`, so the archive's own
// offsets stay those of a standalone archive while the buffer may hold a prefix (the header).
struct MemoryWriteStream {
    std::string* buffer = nullptr;
    std::size_t base = 0;
    std::uint64_t pos = 0;
    bool failed = false;
};

zlib_filefunc64_def memoryReadFunctions(MemoryReadStream& stream);
zlib_filefunc64_def memoryWriteFunctions(MemoryWriteStream& stream);

} // namespace vrx::store
