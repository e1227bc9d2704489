#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vrx::autocomplete {

// The sequence of a new item, and the one the sequence editor starts from.
inline constexpr const char* kDefaultAutoCompleteSequence = "<UserName><TAB><Password><Enter>";

// Expands an item's template such as "<UserName><TAB><Password><Enter>" into segments: one
// per token (text up to and including the next ">"), each a field value, "<TAB>", "<ENTER>",
// or "" for a token that names nothing. Tokens match in any letter case; text after the last
// ">" is dropped. `password` is the plain password.
std::vector<std::string> ExpandAutoCompleteSequence(std::string_view sequence,
                                                    std::string_view itemTitle,
                                                    std::string_view userName,
                                                    std::string_view password,
                                                    std::string_view comments);

// Key text for the segments: "<TAB>" and "<ENTER>" as they are; every other segment after
// "<HOME><SHIFT><END><DELETE>", which selects and deletes the target field's line first so
// that the value (even an empty one) replaces the field's content.
std::string BuildKeyText(const std::vector<std::string>& segments);

} // namespace vrx::autocomplete
