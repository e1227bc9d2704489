#pragma once

#include "transfer/TextInput.h"

#include <csv.h>

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace vrx::transfer {

// RFC 4180 records (libcsv in strict mode, no blanks trimmed) read from a TextReader.
// Records may span lines (quoted line breaks); blank lines are skipped. Bad quoting, a quote
// left open at the end and a record over kMaxRecordBytes throw TransferError naming the line.
class CsvRecordReader {
public:
    static constexpr std::size_t kMaxRecordBytes = 1024 * 1024;

    explicit CsvRecordReader(TextReader& input);
    ~CsvRecordReader();
    CsvRecordReader(const CsvRecordReader&) = delete;
    CsvRecordReader& operator=(const CsvRecordReader&) = delete;

    // The next record and the line it starts on; false after the last one.
    bool next(std::vector<std::string>& fields, std::size_t& line);

    struct Record {
        std::vector<std::string> fields;
        std::size_t line = 0;
    };

private:
    void feed(std::string_view segment);
    void fill();

    static void onField(void* data, std::size_t size, void* self);
    static void onRecordEnd(int terminator, void* self);

    TextReader& input_;
    csv_parser parser_{};
    std::deque<Record> ready_;
    Record current_;
    std::size_t line_ = 1;        // line of the text being fed
    bool lineStart_ = true;       // the next text fed starts a line
    bool atBoundary_ = true;      // the lines fed so far end between records
    int lastEvent_ = 0;           // 0 none, 1 field, else the record end's terminator + 2
    std::size_t recordBytes_ = 0; // bytes of the open record fed so far
    bool finished_ = false;
};

} // namespace vrx::transfer
