#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vrx::transfer {

// One entry as another password manager holds it, before it becomes an item.
struct ImportEntry {
    std::vector<std::string> group; // group names from the top down; empty: the top level
    std::string title;
    std::string userName;
    std::string password;
    std::string url;
    std::string notes;
    std::string where;      // "line 12" or "element <Entry> at line 40", for messages
    bool groupOnly = false; // an empty group: the group path alone, no item
};

// Progress of a long read: bytes read so far and the file's size. Returning false stops the
// import (TransferCancelled).
using ImportProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// The entries of one file, one at a time. next() throws TransferError on bad input.
class EntrySource {
public:
    virtual ~EntrySource() = default;
    virtual bool next(ImportEntry& entry) = 0;
    // Entries the file holds but the import leaves out (the recycle bin), so far.
    virtual std::size_t skipped() const = 0;
};

} // namespace vrx::transfer
