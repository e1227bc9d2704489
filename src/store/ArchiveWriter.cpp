/*
 * Wraps minizip's writer over a memory stream. The constructor seeds the buffer with the prefix
 * and opens the archive, add writes one pre-compressed entry in raw mode, and finish closes the
 * archive and hands back the buffer.
 */
#include "store/ArchiveWriter.h"

#include "store/StoreError.h"

#include <zlib.h>

namespace vrx::store {

ArchiveWriter::ArchiveWriter(std::string_view prefix, std::size_t expectedSize) : buffer_(prefix) {
    buffer_.reserve(prefix.size() + expectedSize);
    stream_.buffer = &buffer_;
    // Offsets are counted from after the prefix, so the archive reads as standalone.
    stream_.base = prefix.size();
    zlib_filefunc64_def io = memoryWriteFunctions(stream_);
    zf_ = zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &io);
    if (!zf_)
        throw StoreError("Cannot create the archive");
}

ArchiveWriter::~ArchiveWriter() {
    if (zf_)
        zipClose(zf_, nullptr);
}

bool ArchiveWriter::add(const ArchiveEntry& e) {
    zip_fileinfo zi{};
    const std::uint32_t d = e.dosDate;
    // Unpacks the DOS date into minizip's calendar fields; these take the full year, hence + 1980.
    zi.tmz_date.tm_sec = (d & 0x1F) * 2;
    zi.tmz_date.tm_min = (d >> 5) & 0x3F;
    zi.tmz_date.tm_hour = (d >> 11) & 0x1F;
    zi.tmz_date.tm_mday = (d >> 16) & 0x1F;
    zi.tmz_date.tm_mon = ((d >> 21) & 0x0F) - 1;
    zi.tmz_date.tm_year = ((d >> 25) & 0x7F) + 1980;
    zi.dosDate = d;
    const int method = e.method == 0 ? 0 : Z_DEFLATED;
    const int level = e.method == 0 ? 0 : kArchiveLevel;
    if (zipOpenNewFileInZip2(zf_, e.name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, method,
                             level, 1) != ZIP_OK)
        return false;
    // An empty entry has no bytes to write.
    const bool wrote = e.compressed.empty() ||
                       zipWriteInFileInZip(zf_, e.compressed.data(),
                                           static_cast<unsigned>(e.compressed.size())) == ZIP_OK;
    // Raw close: minizip records the given size and CRC instead of computing them.
    const bool closed = zipCloseFileInZipRaw(zf_, e.data.size(), e.crc) == ZIP_OK;
    return wrote && closed && !stream_.failed;
}

std::string ArchiveWriter::finish() {
    const int rc = zipClose(zf_, nullptr);
    // Cleared so the destructor does not close the archive a second time.
    zf_ = nullptr;
    if (rc != ZIP_OK || stream_.failed)
        throw StoreError("Cannot write the archive");
    return std::move(buffer_);
}

} // namespace vrx::store
