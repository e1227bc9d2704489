#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace vrx::autocomplete {

// What the select dialog ("Select a Password Item") is given: the Workspace whose groups and
// items it shows, and the two acts of its user. A click on an item's icon or label calls
// `load` with the item's file and title; the dialog then shows the sequence it returns.
// "Auto Complete" calls `accept` with the sequence box's text: true closes the dialog with
// OK, false keeps it open (`accept` has told the user why). The dialog opens with the item
// whose title best fits `targetTitle` (the window the sequence goes to) selected and loaded.
struct SelectItemRequest {
    std::filesystem::path workspace;
    std::string targetTitle;
    std::function<std::string(const std::filesystem::path& itemFile, const std::string& title)>
        load;
    std::function<bool(const std::string& sequence)> accept;
};

} // namespace vrx::autocomplete
