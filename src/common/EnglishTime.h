#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace vrx {

// strftime-like formatting that always uses the English three-letter month names, so that
// stored time stamps and backup names read the same whatever the user's locale.
// Supported conversions: %H %M %S %d %m %Y %b and %%; any other character is copied.
std::string formatEnglishTime(std::string_view format, const std::tm& t);

// The current local time in that format.
std::string englishTimeNow(std::string_view format);

// Formats used by the stored records and file names.
inline constexpr std::string_view kItemTimeFormat = "%H:%M:%S , %b %d %Y";
inline constexpr std::string_view kBackupDateFormat = "-%b-%d-%Y";

} // namespace vrx
