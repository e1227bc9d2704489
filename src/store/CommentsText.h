#pragma once

#include <string>
#include <string_view>

namespace vrx::store {

// Item comments may hold line breaks, but a key file value is one line. A comment with a
// line break is stored twice: under "Comments" with each line break turned into a blank (what
// every older reader shows, nothing cut off) and under "Comments Text" escaped (\\, \r, \n),
// which is read back exactly. Comments without a line break are stored as before, so item
// files stay byte for byte what they were.
inline constexpr const char* kCommentsTextKey = "Comments Text";

bool hasLineBreak(std::string_view text);
std::string flattenLineBreaks(std::string_view text);
std::string escapeLineBreaks(std::string_view text);
std::string unescapeLineBreaks(std::string_view text);

} // namespace vrx::store
