/*
 * Deflates archive entries with one reusable zlib stream per worker and runs workers in parallel
 * over a shared counter. Each EntryCompressor owns its stream for its lifetime. compressEntries
 * gives every thread its own compressor, hands out entry indices atomically, and rethrows the
 * first failure once all threads have joined.
 */
#include "store/EntryCompressor.h"

#include "store/StoreError.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <zlib.h>

namespace vrx::store {

// Keeps the zlib type out of the header, which declares Stream only by name.
struct EntryCompressor::Stream {
    z_stream zs{};
};

EntryCompressor::EntryCompressor() : stream_(std::make_unique<Stream>()) {
    // The same stream minizip makes for level 8: raw deflate, 32 KiB window, memLevel 8.
    if (deflateInit2(&stream_->zs, kArchiveLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw StoreError("Cannot set up the compression");
}

EntryCompressor::~EntryCompressor() {
    deflateEnd(&stream_->zs);
}

void EntryCompressor::compress(ArchiveEntry& entry) {
    z_stream& zs = stream_->zs;
    // Reset keeps the buffers from deflateInit2 but clears the state left by the previous entry.
    if (deflateReset(&zs) != Z_OK)
        throw StoreError("Cannot compress " + entry.name);
    // deflateBound is the most deflate can produce for this input, so a single Z_FINISH call must
    // finish; anything but Z_STREAM_END is taken as failure.
    std::string out(deflateBound(&zs, entry.data.size()), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(entry.data.data());
    zs.avail_in = static_cast<uInt>(entry.data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    if (deflate(&zs, Z_FINISH) != Z_STREAM_END)
        throw StoreError("Cannot compress " + entry.name);
    // total_out counts from the last reset, so it is this entry's compressed size.
    out.resize(zs.total_out);
    entry.compressed = std::move(out);
    // Method 8 is deflate in the zip format.
    entry.method = 8;
    // The CRC is taken over the uncompressed data.
    entry.crc =
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()),
                                         static_cast<uInt>(entry.data.size())));
}

void compressEntries(const std::vector<ArchiveEntry*>& entries) {
    // Below this many, starting threads costs more than it saves.
    constexpr std::size_t kPerThread = 256;
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // One thread per 256 entries, at most four and at most the core count: 100 entries give 0, 600
    // give 2, and 5000 give 4 on a machine with four or more cores; 0 and 1 both mean the calling
    // thread alone.
    const std::size_t threads = std::min({cores, std::size_t{4}, entries.size() / kPerThread});
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    const auto work = [&] {
        try {
            EntryCompressor compressor;
            // next++ hands each index to exactly one thread, and a thread stops once the counter
            // passes the end.
            for (auto i = next++; i < entries.size(); i = next++)
                compressor.compress(*entries[i]);
        } catch (...) {
            const std::lock_guard lock(failureMutex);
            if (!failure)
                failure = std::current_exception();
            // Pushing the counter to the end stops other threads at their next fetch; entries they
            // are already compressing still finish.
            next = entries.size(); // the others stop too
        }
    };
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    // The calling thread works too, so `threads` counts it.
    work();
    // jthread destructors join, so every helper has stopped before `failure` is read.
    helpers.clear(); // joins
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace vrx::store
