/*
 * Reads a CSV export in one of three formats as a stream of ImportEntry records. The constructor
 * opens the text in its detected encoding and reads the header. There, layoutOf gives the format's
 * column names, and readHeader maps each one to a header index. next then reads one row per entry:
 * it reports progress, requires the header's width, and fills the entry from the mapped columns.
 * It also drops the KeePassXC root group, skips Recycle Bin rows (counting them in skipped_), and
 * gives untitled browser rows their host as title.
 */
#include "transfer/CsvEntrySource.h"

#include "transfer/ImportNames.h"
#include "transfer/TransferError.h"

#include <algorithm>

namespace vrx::transfer {

namespace {

// KeePassXC's own name for the group that holds deleted entries.
constexpr std::string_view kRecycleBin = "Recycle Bin";

// Empty parts are dropped: "/a//b/" gives {"a", "b"}, and "" gives no parts.
std::vector<std::string> splitGroupPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        if (end > start)
            parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Column names of each format, in the order of the Columns fields; "" for none. A name with
// alternatives lists them separated by '|'; a leading '?' marks an optional column.
struct Layout {
    const char* group;
    const char* title;
    const char* userName;
    const char* password;
    const char* url;
    const char* notes;
};

// KeePassXml has no CSV layout and falls through to the throw.
Layout layoutOf(TransferFormat format) {
    switch (format) {
    case TransferFormat::KeePassXcCsv:
        return {"group", "title", "username", "password", "url", "notes"};
    case TransferFormat::BitwardenCsv:
        return {"?folder|collections", "name",      "login_username",
                "login_password",      "login_uri", "notes"};
    case TransferFormat::BrowserCsv:
        return {"", "?name", "username", "password", "url", "?note|notes"};
    case TransferFormat::KeePassXml:
        break;
    }
    throw TransferError("Not a CSV format.");
}

} // namespace

std::string hostOf(std::string_view url) {
    if (const auto scheme = url.find("://"); scheme != std::string_view::npos)
        url.remove_prefix(scheme + 3);
    url = url.substr(0, url.find_first_of("/?#"));
    if (const auto at = url.rfind('@'); at != std::string_view::npos)
        url.remove_prefix(at + 1);
    if (!url.starts_with('['))
        url = url.substr(0, url.find(':'));
    return std::string(url);
}

CsvEntrySource::CsvEntrySource(const std::filesystem::path& file, TransferFormat format,
                               ImportProgress progress)
    : format_(format), text_(file, detectTextEncoding(file)), csv_(text_),
      progress_(std::move(progress)) {
    readHeader();
}

void CsvEntrySource::readHeader() {
    std::vector<std::string> header;
    std::size_t line = 0;
    // `line` is filled by the reader and used only in the message.
    if (!csv_.next(header, line))
        throw TransferError("The file is empty: a CSV file starts with a header line.");
    // Every later row must have exactly this many fields.
    width_ = header.size();
    // The header is lowercased so matching ignores case; the names in Layout are all lowercase.
    for (auto& h : header)
        h = asciiLower(h);
    const auto layout = layoutOf(format_);
    // Tries the alternatives in the order listed, and the first one present wins:
    // "?folder|collections" takes folder when both exist. An empty spec leaves the column unset. A
    // missing required column is reported by its first alternative.
    const auto find = [&](const char* spec, std::optional<std::size_t>& column) {
        std::string_view names = spec;
        if (names.empty())
            return;
        const bool optional = names.starts_with('?');
        if (optional)
            names.remove_prefix(1);
        std::size_t start = 0;
        while (start <= names.size()) {
            const auto end = std::min(names.find('|', start), names.size());
            const auto name = names.substr(start, end - start);
            const auto it = std::find(header.begin(), header.end(), name);
            if (it != header.end()) {
                column = static_cast<std::size_t>(it - header.begin());
                return;
            }
            start = end + 1;
        }
        if (!optional)
            throw TransferError("Line " + std::to_string(line) + ": the header has no column \"" +
                                std::string(names.substr(0, names.find('|'))) + "\", which a " +
                                std::string(formatTitle(format_)) + " file has.");
    };
    find(layout.group, columns_.group);
    find(layout.title, columns_.title);
    find(layout.userName, columns_.userName);
    find(layout.password, columns_.password);
    find(layout.url, columns_.url);
    find(layout.notes, columns_.notes);
}

bool CsvEntrySource::next(ImportEntry& entry) {
    std::vector<std::string> fields;
    std::size_t line = 0;
    while (csv_.next(fields, line)) {
        // Calls back only when the byte count has moved; a false return from the callback cancels
        // the import.
        if (progress_ && text_.bytesRead() != reported_) {
            reported_ = text_.bytesRead();
            if (!progress_(reported_, text_.size()))
                throw TransferCancelled();
        }
        if (fields.size() != width_)
            throw TransferError("Line " + std::to_string(line) + ": " +
                                std::to_string(fields.size()) + " fields, but the header has " +
                                std::to_string(width_) + ".");
        // Moves the field out of the row; an unmapped column yields an empty string.
        const auto field = [&](const std::optional<std::size_t>& column) {
            return column ? std::move(fields[*column]) : std::string();
        };
        // Resets the entry, so nothing from a previous row or a skipped row carries over.
        entry = ImportEntry{};
        entry.where = "line " + std::to_string(line);
        entry.group = splitGroupPath(field(columns_.group));
        entry.title = field(columns_.title);
        entry.userName = field(columns_.userName);
        entry.password = field(columns_.password);
        entry.url = field(columns_.url);
        entry.notes = field(columns_.notes);
        if (format_ == TransferFormat::KeePassXcCsv && !entry.group.empty()) {
            // The first part names the database's root group, which is the file itself here.
            entry.group.erase(entry.group.begin());
            // Only a Recycle Bin directly below the root is skipped; the loop then reads the next
            // row instead of returning.
            if (!entry.group.empty() && entry.group.front() == kRecycleBin) {
                ++skipped_;
                continue;
            }
        }
        if (format_ == TransferFormat::BrowserCsv && entry.title.empty())
            entry.title = hostOf(entry.url);
        return true;
    }
    // Reached only at the end of the file.
    return false;
}

} // namespace vrx::transfer
