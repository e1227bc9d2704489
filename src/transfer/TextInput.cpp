/*
 * Works out a text file's encoding and then reads it as UTF-8. detectTextEncoding scans the whole
 * file in 64 KiB blocks, carrying an incomplete UTF-8 sequence from one block into the next. It
 * refuses control bytes and UTF-16, and notes the first byte that Windows-1252 leaves unassigned.
 * Its result is passed to TextReader, which reads the file again chunk by chunk and converts
 * Windows-1252 bytes one at a time.
 */
#include "transfer/TextInput.h"

#include "common/Utf8.h"
#include "transfer/TransferError.h"

#include <cstdio>
#include <optional>

namespace vrx::transfer {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kChunkSize = 64 * 1024;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool isControlByte(unsigned char b) {
    return b < 0x20 && b != '\t' && b != '\n' && b != '\f' && b != '\r';
}

bool unassignedIn1252(unsigned char b) {
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// Bytes a UTF-8 sequence with this lead byte takes (1 for bytes that lead nothing).
std::size_t sequenceLength(unsigned char lead) {
    // Example: 0xE2 masked with 0xF0 is 0xE0, so it leads 3 bytes.
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

std::string hexByte(unsigned char b) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", b);
    return text;
}

} // namespace

std::ifstream openInput(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        throw TransferError("There is no file at " + file.string() + ".");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw TransferError("Cannot read " + file.string() + ".");
    return in;
}

TextEncoding detectTextEncoding(const fs::path& file) {
    auto in = openInput(file);
    std::string block(kChunkSize, '\0');
    std::string pending;      // an incomplete UTF-8 sequence at the end of the previous block
    std::uint64_t offset = 0; // offset of pending's first byte in the file
    bool utf8 = true;
    std::optional<std::uint64_t> unassignedAt;
    unsigned char unassigned = 0;
    bool firstBlock = true;
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got == 0)
            break;
        std::string text = pending + block.substr(0, got);
        // Only the first block can begin with a UTF-16 byte-order mark.
        if (firstBlock && text.size() >= 2 &&
            ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF')))
            throw TransferError(
                "The file is in UTF-16, not a text encoding this import reads; save it as "
                "UTF-8 and import it again.");
        firstBlock = false;
        // With no block left to come, a sequence cut short at the end is decoded now rather than
        // carried over.
        const bool last = in.eof();
        std::size_t pos = 0;
        while (pos < text.size()) {
            const auto b = static_cast<unsigned char>(text[pos]);
            if (isControlByte(b))
                throw TransferError("The file is not a text file: it holds the byte " + hexByte(b) +
                                    " at offset " + std::to_string(offset + pos) + ".");
            if (b < 0x80) {
                ++pos;
                continue;
            }
            // Example: a block ending in 0xE2 0x82 leaves those two bytes in pending, and offset
            // advances only to their start.
            if (!last && pos + sequenceLength(b) > text.size())
                break; // completed by the next block
            // Noted but not yet refused: the byte matters only if the file turns out not to be
            // UTF-8.
            if (unassignedIn1252(b) && !unassignedAt) {
                unassignedAt = offset + pos;
                unassigned = b;
            }
            const auto c = decodeUtf8Char(text, pos);
            // A one-byte result for a byte at or above 0x80 is treated as invalid UTF-8.
            if (c.length == 1)
                utf8 = false;
            // Continuation bytes of a valid sequence are checked as part of it; in
            // Windows-1252 each would be a character of its own.
            for (std::size_t k = 1; k < c.length; ++k) {
                const auto cb = static_cast<unsigned char>(text[pos + k]);
                if (unassignedIn1252(cb) && !unassignedAt) {
                    unassignedAt = offset + pos + k;
                    unassigned = cb;
                }
            }
            pos += c.length;
        }
        pending = text.substr(pos);
        // offset counts only the bytes fully checked, so reported offsets are positions in the
        // file.
        offset += pos;
    }
    if (in.bad())
        throw TransferError("Cannot read " + file.string() + ".");
    // Valid UTF-8 wins even when some of its bytes are unassigned in Windows-1252.
    if (utf8)
        return TextEncoding::Utf8;
    if (unassignedAt)
        throw TransferError("The file is neither UTF-8 nor Windows-1252 text: it holds the byte " +
                            hexByte(unassigned) + " at offset " + std::to_string(*unassignedAt) +
                            ".");
    return TextEncoding::Windows1252;
}

TextReader::TextReader(const fs::path& file, TextEncoding encoding)
    : in_(openInput(file)), encoding_(encoding) {
    std::error_code ec;
    size_ = fs::file_size(file, ec);
}

bool TextReader::read(std::string& chunk) {
    chunk.clear();
    std::string block(kChunkSize, '\0');
    in_.read(block.data(), static_cast<std::streamsize>(block.size()));
    const auto got = static_cast<std::size_t>(in_.gcount());
    // End of file sets only eof and failbit; bad() means the read itself failed.
    if (in_.bad())
        throw TransferError("Cannot read the file to import.");
    if (got == 0)
        return false;
    block.resize(got);
    done_ += got;
    if (encoding_ == TextEncoding::Utf8) {
        chunk = std::move(block);
    } else {
        // Each byte at or above 0x80 grows to two or three bytes, so the reserve is only a first
        // guess.
        chunk.reserve(got + got / 4);
        for (const char c : block)
            chunk += encodeUtf8(windows1252CodePoint(static_cast<unsigned char>(c)));
    }
    // The mark is dropped only from the first chunk.
    if (first_ && chunk.starts_with(kUtf8Bom))
        chunk.erase(0, kUtf8Bom.size());
    first_ = false;
    return true;
}

} // namespace vrx::transfer
