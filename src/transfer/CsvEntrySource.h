#pragma once

#include "transfer/CsvRecordReader.h"
#include "transfer/ImportEntry.h"
#include "transfer/TextInput.h"
#include "transfer/TransferFormat.h"

#include <filesystem>
#include <optional>

namespace vrx::transfer {

// The entries of a KeePassXC, Bitwarden or browser CSV file. The first record is the header;
// columns are found by name (any letter case), so their order and extra columns do not
// matter. A missing column or a record whose field count differs from the header's is bad
// input.
class CsvEntrySource final : public EntrySource {
public:
    CsvEntrySource(const std::filesystem::path& file, TransferFormat format,
                   ImportProgress progress = {});

    bool next(ImportEntry& entry) override;
    std::size_t skipped() const override { return skipped_; }

private:
    struct Columns {
        std::optional<std::size_t> group, title, userName, password, url, notes;
    };
    void readHeader();

    TransferFormat format_;
    TextReader text_;
    CsvRecordReader csv_;
    ImportProgress progress_;
    Columns columns_;
    std::size_t width_ = 0;
    std::size_t skipped_ = 0;
    std::uint64_t reported_ = 0;
};

// The host part of a web address ("https://mail.example.com:8443/x" gives mail.example.com),
// the title of a browser entry that has no name.
std::string hostOf(std::string_view url);

} // namespace vrx::transfer
