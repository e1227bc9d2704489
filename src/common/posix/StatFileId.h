/*
 * Builds a FileId from stat results and folds each timestamp's seconds and nanoseconds into one
 * nanosecond count, so 2 s and 5 ns give 2,000,000,005.
 */
#pragma once

#include "common/FileSystem.h"

#include <sys/stat.h>

namespace vrx::detail {

inline FileId fileIdOfStat(const struct stat& st) {
    FileId id;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.size = static_cast<std::uint64_t>(st.st_size);
    id.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    id.ctimeNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
    return id;
}

} // namespace vrx::detail
