/*
 * Turns text from a TextReader into CSV records by feeding it to libcsv one line at a time. The
 * libcsv callbacks collect fields into current_ and queue finished records in ready_. next() calls
 * fill() until a record is queued or the input ends. Splitting the text into lines lets feed()
 * count lines, know where each record starts and limit its size.
 */
#include "transfer/CsvRecordReader.h"

#include "transfer/TransferError.h"

namespace vrx::transfer {

namespace {

constexpr int kEventField = 1;
constexpr int kEventLineEnd = 2;  // a record ended at a line feed
constexpr int kEventOtherEnd = 3; // a record ended at a carriage return or the end of input

// Blanks are data: a password may begin or end with one.
int noSpaces(unsigned char) {
    return 0;
}

std::string lineText(std::size_t line) {
    return "Line " + std::to_string(line) + ": ";
}

} // namespace

CsvRecordReader::CsvRecordReader(TextReader& input) : input_(input) {
    // CSV_REPALL_NL reports every unquoted line break as a record end, so the '\n' of a CRLF ends
    // an empty record that is dropped, and the line still ends between records.
    if (csv_init(&parser_, CSV_STRICT | CSV_REPALL_NL | CSV_STRICT_FINI) != 0)
        throw TransferError("Out of memory.");
    csv_set_space_func(&parser_, noSpaces);
}

CsvRecordReader::~CsvRecordReader() {
    csv_free(&parser_);
}

void CsvRecordReader::onField(void* data, std::size_t size, void* self) {
    auto& r = *static_cast<CsvRecordReader*>(self);
    r.current_.fields.emplace_back(data ? static_cast<const char*>(data) : "", data ? size : 0);
    r.lastEvent_ = kEventField;
}

void CsvRecordReader::onRecordEnd(int terminator, void* self) {
    auto& r = *static_cast<CsvRecordReader*>(self);
    r.lastEvent_ = terminator == '\n' ? kEventLineEnd : kEventOtherEnd;
    // A record whose fields are all empty, such as a blank line or ",,", is dropped.
    bool blank = true;
    for (const auto& f : r.current_.fields)
        blank = blank && f.empty();
    if (!blank)
        r.ready_.push_back(std::move(r.current_));
    r.current_ = Record{};
    r.current_.line = r.line_;
}

void CsvRecordReader::feed(std::string_view piece) {
    // At a new line lastEvent_ starts over, so it tells only how this line ends. After a line that
    // ended between records, the next record starts here.
    if (lineStart_) {
        lastEvent_ = 0;
        if (atBoundary_) {
            current_.line = line_;
            recordBytes_ = 0;
        }
    }
    const auto used = csv_parse(&parser_, piece.data(), piece.size(), onField, onRecordEnd, this);
    if (used != piece.size()) {
        if (csv_error(&parser_) == CSV_EPARSE)
            throw TransferError(lineText(line_) +
                                "malformed CSV: a quote inside a field that does not start with "
                                "one, or text after a closing quote.");
        throw TransferError(lineText(line_) + csv_strerror(csv_error(&parser_)));
    }
    recordBytes_ += piece.size();
    // The count covers every line fed since the record began, so a quote left open keeps it
    // growing until it passes 1 MiB.
    if (recordBytes_ > kMaxRecordBytes)
        throw TransferError(lineText(current_.line) +
                            "a record longer than 1 MiB; is a quote left open there?");
    lineStart_ = !piece.empty() && piece.back() == '\n';
    if (lineStart_) {
        // A line break inside quotes leaves the last event a field or none, so the record goes on
        // into the next line; line_ still counts that line.
        atBoundary_ = lastEvent_ == kEventLineEnd;
        ++line_;
    }
}

void CsvRecordReader::fill() {
    std::string chunk;
    if (!input_.read(chunk)) {
        // This delivers a last record that has no trailing line feed; a failure here means a quote
        // is still open.
        if (csv_fini(&parser_, onField, onRecordEnd, this) != 0)
            throw TransferError(lineText(current_.line) +
                                "a quote is left open: the quoted field that starts in this "
                                "record never ends.");
        finished_ = true;
        return;
    }
    std::string_view rest = chunk;
    // Example: the chunk "a,b\nc" feeds "a,b\n" and then "c"; "c" leaves lineStart_ false, so the
    // next chunk continues that line.
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const auto length = end == std::string_view::npos ? rest.size() : end + 1;
        feed(rest.substr(0, length));
        rest.remove_prefix(length);
    }
}

bool CsvRecordReader::next(std::vector<std::string>& fields, std::size_t& line) {
    while (ready_.empty() && !finished_)
        fill();
    if (ready_.empty())
        return false;
    fields = std::move(ready_.front().fields);
    line = ready_.front().line;
    ready_.pop_front();
    return true;
}

} // namespace vrx::transfer
