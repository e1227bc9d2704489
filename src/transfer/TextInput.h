#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace vrx::transfer {

enum class TextEncoding { Utf8, Windows1252 };

// Reads the whole file once and tells its encoding: UTF-8 when every byte sequence is valid
// UTF-8, else Windows-1252 (what spreadsheet programs on Windows save). A file with a NUL or
// another control byte (other than tab, line feed, form feed and carriage return), a UTF-16
// file, or a byte Windows-1252 leaves unassigned is not text: TransferError names the offset.
TextEncoding detectTextEncoding(const std::filesystem::path& file);

// The file's text in UTF-8, chunk by chunk, so that a large file never lies in memory whole.
// A leading UTF-8 byte-order mark is dropped; Windows-1252 is converted.
class TextReader {
public:
    TextReader(const std::filesystem::path& file, TextEncoding encoding);

    // The next chunk of text (a few tens of KiB); false at the end of the file.
    bool read(std::string& chunk);

    std::uint64_t bytesRead() const { return done_; }
    std::uint64_t size() const { return size_; }

private:
    std::ifstream in_;
    TextEncoding encoding_;
    std::uint64_t size_ = 0;
    std::uint64_t done_ = 0;
    bool first_ = true;
};

// Opens `file` for reading bytes; TransferError with the reason when it cannot.
std::ifstream openInput(const std::filesystem::path& file);

} // namespace vrx::transfer
