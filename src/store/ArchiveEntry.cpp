/*
 * Converts between Unix seconds and the packed DOS date-time of ZIP entries in local time, and
 * compresses an entry through EntryCompressor.
 */
#include "store/ArchiveEntry.h"

#include "store/EntryCompressor.h"

#include <ctime>

namespace vrx::store {

void compressEntry(ArchiveEntry& entry) {
    EntryCompressor().compress(entry);
}

std::uint32_t dosDateOf(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm_year counts from 1900 while DOS years count from 1980 in 7 bits, so earlier stamps become
    // the earliest value and later years clamp to 2107 (offset 127).
    if (tm.tm_year < 80)
        return (1u << 21) | (1u << 16); // 1980-01-01 00:00:00, the earliest DOS date
    if (tm.tm_year > 207)
        tm.tm_year = 207;
    return (static_cast<std::uint32_t>(tm.tm_year - 80) << 25) |
           (static_cast<std::uint32_t>(tm.tm_mon + 1) << 21) |
           (static_cast<std::uint32_t>(tm.tm_mday) << 16) |
           (static_cast<std::uint32_t>(tm.tm_hour) << 11) |
           (static_cast<std::uint32_t>(tm.tm_min) << 5) |
           (static_cast<std::uint32_t>(tm.tm_sec / 2));
}

std::int64_t unixTimeOfDosDate(std::uint32_t d) {
    std::tm tm{};
    tm.tm_year = static_cast<int>((d >> 25) & 0x7F) + 80;
    tm.tm_mon = static_cast<int>((d >> 21) & 0x0F) - 1;
    tm.tm_mday = static_cast<int>((d >> 16) & 0x1F);
    tm.tm_hour = static_cast<int>((d >> 11) & 0x1F);
    tm.tm_min = static_cast<int>((d >> 5) & 0x3F);
    tm.tm_sec = static_cast<int>(d & 0x1F) * 2;
    // -1 lets mktime decide whether daylight saving applies.
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}

} // namespace vrx::store
