/*
 * Tests the text layer under the CSV importer. detectTextEncoding picks UTF-8 or Windows-1252, or
 * refuses a file that is not text. TextReader delivers the file in chunks converted to UTF-8.
 * CsvRecordReader splits that text into records and reports the line each starts on. readAll and
 * records chain these as an import does: detect first, then read through the chosen encoding.
 */
#include "TransferTestUtil.h"
#include "transfer/CsvRecordReader.h"
#include "transfer/TextInput.h"

using namespace vrx::transfer;
using vrx::test::TempDir;
using vrx::test::transferError;
using vrx::test::writeFile;

namespace {

// Chunks are joined, so the result does not depend on how the reader splits the file.
std::string readAll(const std::filesystem::path& file) {
    TextReader reader(file, detectTextEncoding(file));
    std::string all, chunk;
    while (reader.read(chunk))
        all += chunk;
    return all;
}

struct Record {
    std::vector<std::string> fields;
    std::size_t line;
    bool operator==(const Record&) const = default;
};

// One Record is reused: next overwrites its fields and line, and a copy is pushed each time.
std::vector<Record> records(const std::filesystem::path& file) {
    TextReader text(file, detectTextEncoding(file));
    CsvRecordReader csv(text);
    std::vector<Record> out;
    Record r;
    while (csv.next(r.fields, r.line))
        out.push_back(r);
    return out;
}

} // namespace

TEST(TextInput, EncodingIsDetectedAndConvertedToUtf8) {
    TempDir dir;
    const struct {
        std::string bytes;
        TextEncoding encoding;
        std::string text;
    } cases[] = {
        {"caf\xC3\xA9 \xE2\x82\xAC\n", TextEncoding::Utf8, "caf\xC3\xA9 \xE2\x82\xAC\n"},
        {"\xEF\xBB\xBFname\n", TextEncoding::Utf8, "name\n"}, // byte-order mark dropped
        // Windows-1252: é and the euro sign (0x80), which Latin-1 does not have.
        {"caf\xE9 \x80\n", TextEncoding::Windows1252, "caf\xC3\xA9 \xE2\x82\xAC\n"},
        // One stray byte anywhere makes the whole file Windows-1252, so "Ã©" stays two letters.
        {"\xC3\xA9 \xE9", TextEncoding::Windows1252, "\xC3\x83\xC2\xA9 \xC3\xA9"},
    };
    for (const auto& c : cases) {
        writeFile(dir / "in.csv", c.bytes);
        EXPECT_EQ(detectTextEncoding(dir / "in.csv"), c.encoding) << c.bytes;
        EXPECT_EQ(readAll(dir / "in.csv"), c.text) << c.bytes;
    }
}

TEST(TextInput, Utf8CharacterAcrossTheReadBlocksStaysUtf8) {
    TempDir dir;
    // 64 KiB blocks: the three bytes of the euro sign straddle the first boundary.
    writeFile(dir / "in.csv", std::string(65535, 'a') + "\xE2\x82\xAC" + "b");
    EXPECT_EQ(detectTextEncoding(dir / "in.csv"), TextEncoding::Utf8);
}

TEST(TextInput, FilesThatAreNotTextAreRefused) {
    TempDir dir;
    const struct {
        std::string bytes;
        std::string error;
    } cases[] = {
        {std::string("name,url\nab\0c\n", 14),
         "not a text file: it holds the byte 0x00 at offset 11"},
        {"\x89PNG\r\n\x1A\n", "byte 0x1A at offset 6"},
        {"\xFF\xFEn\0a\0", "UTF-16"},
        // Not UTF-8, and 0x81 is no Windows-1252 character either.
        {"caf\xE9\x81", "byte 0x81 at offset 4"},
    };
    for (const auto& c : cases) {
        writeFile(dir / "in.csv", c.bytes);
        EXPECT_NE(transferError([&] { detectTextEncoding(dir / "in.csv"); }).find(c.error),
                  std::string::npos)
            << c.error;
    }
    EXPECT_NE(transferError([&] { detectTextEncoding(dir / "missing.csv"); }).find("no file"),
              std::string::npos);
}

TEST(CsvRecordReader, RecordsAndTheLinesTheyStartOn) {
    TempDir dir;
    writeFile(dir / "in.csv", "a,b,c\r\n"
                              "\"x, y\",\"say \"\"hi\"\"\",\"two\r\nlines\"\r\n"
                              "\r\n"
                              " lead,trail ,\n"
                              "\"\",,last");
    const std::vector<Record> expected{
        {{"a", "b", "c"}, 1},
        {{"x, y", "say \"hi\"", "two\r\nlines"}, 2},
        {{" lead", "trail ", ""}, 5}, // blank line 4 skipped, blanks are data
        {{"", "", "last"}, 6},        // no line break at the end
    };
    EXPECT_EQ(records(dir / "in.csv"), expected);
}

TEST(CsvRecordReader, BadQuotingIsRefusedWithItsLine) {
    TempDir dir;
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"a,b\n\"x\",\"open\nstill open\nto the end\n", "Line 2: a quote is left open"},
        {"a,b\nx,\"y\"z\n", "Line 2: malformed CSV"},
        {"a,b\n\"multi\nline\",ok\nx,y\"z\n", "Line 4: malformed CSV"},
        {"a\n\"" + std::string(CsvRecordReader::kMaxRecordBytes + 10, 'x'),
         "Line 2: a record longer than 1 MiB"},
    };
    for (const auto& c : cases) {
        writeFile(dir / "in.csv", c.text);
        // On failure the reader is run a second time only to print the message it actually gave.
        EXPECT_NE(transferError([&] { records(dir / "in.csv"); }).find(c.error), std::string::npos)
            << c.error << " / " << transferError([&] { records(dir / "in.csv"); });
    }
}
