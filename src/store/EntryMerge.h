#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vrx::store {

// The files of a password file by archive name ("Group/Title.itm"), each with its bytes.
using EntryMap = std::map<std::string, std::string>;

// What a merge took from the other writer and where both sides had changed the same entry;
// one line per finding, meant for the user.
struct MergeReport {
    std::vector<std::string> lines;
    bool empty() const { return lines.empty(); }
    // A heading and the lines, or empty when nothing was merged.
    std::string text() const;
};

struct MergeHooks {
    // The record `data` of an item with its title field set to `newTitle` (the copy kept
    // under a new name when both sides changed the item). May return `data` unchanged.
    std::function<std::string(const std::string& data, const std::string& newTitle)> retitleItem;
    // The account record merged key by key; names of keys both sides changed go to
    // `bothChanged` (this side's value is kept for them).
    std::function<std::string(const std::string& base, const std::string& theirs,
                              const std::string& ours, std::vector<std::string>& bothChanged)>
        mergeAccount;
};

struct MergeResult {
    EntryMap entries;
    MergeReport report;
};

inline constexpr const char* kChangedElsewhereSuffix = " (changed elsewhere)";

// Three-way merge of the entries as loaded (`base`), as another writer left them on disk
// (`theirs`) and as this program holds them (`ours`). An entry changed on one side only is
// taken from that side. Changed on both sides: an item keeps this side's version under its
// name and the other's as "Title (changed elsewhere).itm"; an entry removed on one side and
// changed on the other is kept; the account record is merged key by key. Names that would
// differ in letter case only are brought together (groups) or kept apart (items), because the
// store treats such names as one.
MergeResult mergeEntries(const EntryMap& base, const EntryMap& theirs, const EntryMap& ours,
                         const MergeHooks& hooks);

} // namespace vrx::store
