#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vrx::crypto {
class RecordCipher;
}

namespace vrx::store {

inline constexpr const char* kItemSection = "Item";

// The fields of one password item, as stored, read, edited and typed: the one item struct of
// the program. `password` is plain here; it is masked only in the record.
struct ItemFields {
    std::string title{};
    std::string userName{};
    std::string password{};
    std::string autoFill{}; // the item's AutoCompleteSequence
    std::string comments{};
    std::string time{}; // "%H:%M:%S , %b %d %Y", set by WriteItem
    // The editor's second password field; never stored. Last, so that the fields above keep
    // their order in aggregate initialisation.
    std::string retypedPassword{};
};

// How a reader reads an item: the value it gives for a missing key and how much of the
// auto-fill sequence it takes.
struct ItemReadOptions {
    std::string missing;
    std::size_t autoFillLength;

    // The item editor: missing keys are empty, the sequence is read up to 999 characters.
    static ItemReadOptions editor() { return {"", 999}; }
    // Every other reader (detail fields, find, auto-fill): "N/A", sequence up to 127.
    static ItemReadOptions viewer() { return {"N/A", 127}; }
};

// Decrypts the item file in memory and reads its fields. A missing or undecryptable file
// throws StoreError with the reason (the cipher layer's text for a damaged record), so the
// caller can tell it apart from an item whose keys are merely missing.
ItemFields ReadItem(crypto::RecordCipher& cipher, const std::filesystem::path& itemFile,
                    const ItemReadOptions& options = ItemReadOptions::viewer());

// The same for an item record held in memory; `name` names it in the error text.
ItemFields ReadItemRecord(crypto::RecordCipher& cipher, std::string_view record,
                          std::string_view name,
                          const ItemReadOptions& options = ItemReadOptions::viewer());

// Writes {dir}/{title}.itm from the fields (time is ignored and set to now), replacing an
// item file of that name; the plain text exists only in memory. Returns the time written.
// Throws StoreError when the title is not a valid name or the file cannot be written.
// With ItemWrite::CreateNew an existing file of that name is never replaced: the write fails.
enum class ItemWrite { Replace, CreateNew };
std::string WriteItem(crypto::RecordCipher& cipher, const std::filesystem::path& dir,
                      const ItemFields& fields, ItemWrite mode = ItemWrite::Replace);

// The size of the item file WriteItem writes for these fields (its time stamp has a fixed
// length), without encrypting or writing anything.
std::size_t itemRecordSize(const ItemFields& fields);

// The plain text of an item record and its reading, shared by the two above.
std::string itemPlainText(const ItemFields& fields);
ItemFields parseItemPlainText(std::string_view plain, const ItemReadOptions& options);

} // namespace vrx::store
