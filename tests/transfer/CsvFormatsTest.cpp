/*
 * Checks that CsvEntrySource maps each supported CSV export layout onto ImportEntry fields and
 * that guessFormat, given no format, names the same one. It also checks that header and
 * field-count faults are reported with their CSV line. Each case writes one temp file and reads it
 * back through entries, which flattens every entry into a Row so whole files compare as one
 * vector.
 */
#include "TransferTestUtil.h"
#include "transfer/CsvEntrySource.h"

using namespace vrx::transfer;
using vrx::test::TempDir;
using vrx::test::transferError;
using vrx::test::writeFile;

namespace {

// group path joined with '/', title, user name, password, URL, notes
using Row = std::vector<std::string>;

// Drains the source, since next fills e and returns false at the end. The separator goes only
// between parts, so {"Work","Mail"} gives "Work/Mail" and an empty group list gives "".
std::vector<Row> entries(const std::filesystem::path& file, TransferFormat format) {
    CsvEntrySource source(file, format);
    std::vector<Row> out;
    ImportEntry e;
    while (source.next(e)) {
        std::string group;
        for (const auto& g : e.group)
            group += (group.empty() ? "" : "/") + g;
        out.push_back({group, e.title, e.userName, e.password, e.url, e.notes});
    }
    return out;
}

} // namespace

// Small files written after the column lists each program publishes for its export.
TEST(CsvFormats, EachFormatMapsItsColumns) {
    TempDir dir;
    // Row order differs from every header's order. The expected rows show how each source handles
    // its layout. Quoted fields keep commas, line breaks and doubled quotes. A browser row with no
    // name takes the URL's host as its title, without the user part or port. KeePassXC's root
    // group name is dropped.
    const struct {
        TransferFormat format;
        std::string csv;
        std::vector<Row> expected;
    } cases[] = {
        {TransferFormat::BitwardenCsv,
         "folder,favorite,type,name,notes,fields,reprompt,login_uri,login_username,"
         "login_password,login_totp\n"
         "Social,1,login,Twitter,,,0,twitter.com,me@example.com,password123,\n"
         ",,login,My Bank,\"PIN is\n1234\",\"PIN: 1234\",0,https://bank.example/home,john,"
         "\"p@ss \"\"q\"\"\",\n"
         "Work/Mail,,note,Locker,\"Combination: 10-20-30\",,0,,,,\n",
         {{"Social", "Twitter", "me@example.com", "password123", "twitter.com", ""},
          {"", "My Bank", "john", "p@ss \"q\"", "https://bank.example/home", "PIN is\n1234"},
          {"Work/Mail", "Locker", "", "", "", "Combination: 10-20-30"}}},
        {TransferFormat::BrowserCsv, // Chromium
         "name,url,username,password,note\n"
         "example.com,https://example.com/login,ann, spaced pw ,remember\n"
         ",https://user@mail.example.org:8443/x,bob,pw,\n",
         {{"", "example.com", "ann", " spaced pw ", "https://example.com/login", "remember"},
          {"", "mail.example.org", "bob", "pw", "https://user@mail.example.org:8443/x", ""}}},
        {TransferFormat::BrowserCsv, // Firefox: no name column, every field quoted
         "\"url\",\"username\",\"password\",\"httpRealm\",\"formActionOrigin\",\"guid\","
         "\"timeCreated\",\"timeLastUsed\",\"timePasswordChanged\"\n"
         "\"https://www.mozilla.org\",\"me\",\"s3cret,x\",,\"https://www.mozilla.org\","
         "\"{0b3c}\",\"1700000000000\",\"1700000000000\",\"1700000000000\"\n",
         {{"", "www.mozilla.org", "me", "s3cret,x", "https://www.mozilla.org", ""}}},
        {TransferFormat::KeePassXcCsv, // the root group's name goes; the recycle bin is left out
         "\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\",\"TOTP\",\"Icon\","
         "\"Last Modified\",\"Created\"\n"
         "\"Passwords\",\"Top\",\"u\",\"p\",\"\",\"\",\"\",\"0\",\"\",\"\"\n"
         "\"Passwords/A/B\",\"Deep\",\"u2\",\"\",\"https://x\",\"n\",\"\",\"0\",\"\",\"\"\n"
         "\"Passwords/Recycle Bin\",\"Gone\",\"\",\"\",\"\",\"\",\"\",\"0\",\"\",\"\"\n",
         {{"", "Top", "u", "p", "", ""}, {"A/B", "Deep", "u2", "", "https://x", "n"}}},
    };
    // The same file is rewritten for each case, so each read sees only that case's text.
    for (const auto& c : cases) {
        writeFile(dir / "in.csv", c.csv);
        EXPECT_EQ(entries(dir / "in.csv", c.format), c.expected) << formatName(c.format);
        EXPECT_EQ(guessFormat(dir / "in.csv"), c.format);
    }
}

TEST(CsvFormats, HeaderAndFieldCountMistakesNameTheLine) {
    TempDir dir;
    const struct {
        TransferFormat format;
        std::string csv;
        std::string error;
    } cases[] = {
        {TransferFormat::BitwardenCsv, "folder,name,login_uri,login_username,notes\n",
         "Line 1: the header has no column \"login_password\""},
        {TransferFormat::BrowserCsv, "name,url,username,password\na,b,c,d\na,b,c\n",
         "Line 3: 3 fields, but the header has 4"},
        {TransferFormat::KeePassXcCsv, "", "The file is empty"},
    };
    for (const auto& c : cases) {
        writeFile(dir / "in.csv", c.csv);
        // entries reads to the end, so an error in any row surfaces here.
        const auto error = transferError([&] { entries(dir / "in.csv", c.format); });
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}
