#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vrx::autocomplete {

// How well an item title fits the title of the window it is to be typed into, so that the
// select dialog can open on the item the user most likely wants ("Forum" for "Forum - Log in
// - Firefox"). Letter case is ignored (ASCII). 0 means no fit; a higher score fits better:
//   - the whole title inside the window title scores above any partial fit, more when it
//     stands as whole words and more the longer it is (the more specific title wins);
//   - otherwise the words of three or more letters that the two titles share count by
//     their length.
int TitleMatchScore(std::string_view itemTitle, std::string_view windowTitle);

// The index of the title with the highest score, the first of equals; none when nothing fits.
std::optional<std::size_t> BestTitleMatch(const std::vector<std::string>& itemTitles,
                                          std::string_view windowTitle);

} // namespace vrx::autocomplete
