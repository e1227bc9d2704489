#pragma once

#include "store/ContentSize.h"
#include "transfer/ImportEntry.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vrx::crypto {
class RecordCipher;
}

namespace vrx::transfer {

// What an import did, or would do: counts and every visible change of a name or a field.
struct ImportSummary {
    std::size_t items = 0;
    std::size_t groups = 0;  // groups created
    std::size_t skipped = 0; // entries left out (the recycle bin)
    std::vector<std::string> changes;
};

// Turns entries into groups and items below one group of the Workspace.
//
// Groups nest by the entry's group path; every group the import brings is a new group, so a
// name already taken in its parent (without regard to case) gets " (2)", " (3)"...; entries
// of the same path share their group. Titles and group names the name rules refuse are
// changed visibly (portableName), duplicate titles are numbered the same way. The URL goes
// into the comments as a first line "URL: ..."; the sequence stays the default (empty).
// Fields longer than the item readers take back are cut. Every such change is listed.
//
// The items and groups may take `room` (the bytes and archive entries the password file can
// still hold): the entry that would pass it throws TransferError naming it, before anything
// of it is written, so a file too large to open again is never made and a huge input stops
// early.
//
// Without a cipher nothing is written (a plan, for the summary shown before an import).
// With one, items and groups are written as they come; rollback() removes all of them again.
class Importer {
public:
    Importer(std::filesystem::path targetDir, crypto::RecordCipher* cipher,
             store::ContentSize room);
    ~Importer();

    void add(const ImportEntry& entry);
    void rollback();

    ImportSummary& summary() { return summary_; }

private:
    struct Dir {
        std::filesystem::path path;
        bool created = false;                  // made by this import (rollback removes it whole)
        std::unordered_set<std::string> taken; // lower-cased names on disk
        std::vector<std::string> written;      // item files written into a directory not created
        std::unordered_map<std::string, std::size_t> nextNumber; // of a duplicated name
    };

    Dir& groupFor(const ImportEntry& entry);
    Dir& makeGroup(Dir& parent, const std::string& name, const std::string& where);
    std::string uniqueName(Dir& dir, const std::string& name, std::string_view extension);
    void note(const std::string& where, const std::string& text);

    std::filesystem::path target_;
    crypto::RecordCipher* cipher_;
    // Counts an entry of the archive (an item or a new group's marker) against the room.
    void take(const std::string& where, std::uint64_t bytes);

    store::ContentSize room_;
    store::ContentSize used_;
    std::vector<std::unique_ptr<Dir>> dirs_; // [0] is the target
    std::map<std::vector<std::string>, Dir*> byPath_;
    ImportSummary summary_;
};

} // namespace vrx::transfer
