/*
 * Tests the Importer and the import and export entry points against a real workspace directory. It
 * covers name repair and field fitting, all-or-nothing behaviour on bad input, cancel, size and
 * count limits, and round trips through export. The fixture builds a workspace with a group Bank
 * (a directory with its marker file), a user record and an item Mail, so imports meet existing
 * names. snapshot compares raw bytes to prove a workspace did not change. items compares decrypted
 * fields to prove content survived.
 */
#include "TransferTestUtil.h"
#include "crypto/RecordCipher.h"
#include "store/ArchiveReader.h"
#include "store/ContentSize.h"
#include "store/ItemFile.h"
#include "store/PasswordFile.h"
#include "transfer/Export.h"
#include "transfer/Import.h"

#include <fstream>
#include <map>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace vrx::transfer;
using vrx::store::ItemFields;
using vrx::test::TempDir;
using vrx::test::transferError;
using vrx::test::writeFile;

namespace {

// Every file below `root` with its bytes, and every directory, by relative path.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    // Directories map to "<dir>", so an added empty directory also shows up as a difference.
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        out[fs::relative(e.path(), root).string()] =
            e.is_directory() ? "<dir>" : vrx::test::readFile(e.path());
    return out;
}

// "group/path/title" -> "user|password|comments" for every item below `root`.
std::map<std::string, std::string> items(vrx::crypto::RecordCipher& cipher, const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        // Only .itm files are items; marker files and the user record are passed over.
        if (e.path().extension() != ".itm")
            continue;
        const auto f =
            vrx::store::ReadItem(cipher, e.path(), vrx::store::ItemReadOptions::editor());
        const auto rel = fs::relative(e.path(), root);
        // The key drops the extension, so Bank (2)/x.itm becomes "Bank (2)/x".
        out[(rel.parent_path() / rel.stem()).string()] =
            f.userName + "|" + f.password + "|" + f.comments;
    }
    return out;
}

ImportEntry entry(std::vector<std::string> group, std::string title, std::string user = "u",
                  std::string password = "p", std::string url = "", std::string notes = "") {
    return {std::move(group), std::move(title), std::move(user), std::move(password),
            std::move(url),   std::move(notes), "line 9"};
}

bool anyContains(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos)
            return true;
    return false;
}

class ImportExportTest : public ::testing::Test {
protected:
    // Bank is made as a directory holding an empty marker file, and Mail is written at the root;
    // the imports below collide with these two names.
    void SetUp() override {
        fs::create_directories(ws / "Bank");
        writeFile(ws / "Bank" / vrx::store::kGroupMarkerName, "");
        writeFile(ws / vrx::store::kUserRecordName, "account");
        vrx::store::WriteItem(cipher, ws, ItemFields{"Mail", "me", "old", "", "", ""});
    }
    TempDir dir;
    // ws is a child of the temp dir, so input files written beside it such as in.csv stay out of
    // every snapshot of ws.
    fs::path ws = dir / "Vrx";
    vrx::crypto::RecordCipher cipher;
};

} // namespace

TEST_F(ImportExportTest, NamesAreMadeValidAndUniqueVisiblyAndFieldsFitTheItem) {
    // Both limits are at their maximum so only the naming and fitting rules act. The later test
    // with {UINT64_MAX, 3} shows the second value caps the count of items and groups.
    Importer importer(ws, &cipher, {UINT64_MAX, UINT64_MAX});
    for (const auto& e : {
             entry({}, "mail"),                // an item of that name exists already
             entry({}, "a/b:c"),               // characters the name rules refuse
             entry({}, ""),                    // no title
             entry({}, std::string(200, 'x')), // too long
             entry({"Bank"}, "x", "u", "p", "https://bank.example", "two\nlines"),
             entry({"Bank"}, "X", "u\nv", "p\r\nq"), // the same group, a duplicate title
             entry({"Bank", "tmp.tmp"}, "marker"),   // would clash with the group marker file
             entry({}, "Notes", "", "", "https://n", std::string(1000, 'n')),
         })
        importer.add(e);
    const auto& s = importer.summary();
    // All 8 entries become items. Two groups are made: the imported Bank does not join the
    // existing one but becomes Bank (2), and tmp.tmp (2) sits below it.
    EXPECT_EQ(s.items, 8u);
    EXPECT_EQ(s.groups, 2u);
    const auto got = items(cipher, ws);
    const std::map<std::string, std::string> expected{
        {"Mail", "me|old|"},
        {"mail (2)", "u|p|"},
        {"a_b_c", "u|p|"},
        {"Untitled", "u|p|"},
        {std::string(127, 'x'), "u|p|"},
        {"Bank (2)/x", "u|p|URL: https://bank.example\ntwo\nlines"},
        {"Bank (2)/X (2)", "u v|p q|"},
        {"Bank (2)/tmp.tmp (2)/marker", "u|p|"},
        {"Notes", "||URL: https://n\n" + std::string(999 - 15, 'n')},
    };
    EXPECT_EQ(got, expected);
    for (const auto& change : {
             "line 9: the entry \"mail\" is imported as \"mail (2)\"",
             "line 9: the entry \"a/b:c\" is imported as \"a_b_c\"",
             "line 9: the entry \"\" is imported as \"Untitled\"",
             "line 9: the group \"Bank\" is imported as \"Bank (2)\"",
             "line 9: the group \"tmp.tmp\" is imported as \"tmp.tmp (2)\"",
             "the line breaks in the password of \"X (2)\" became blanks",
             "the comments of \"Notes\" are cut to 999 of their 1015 bytes",
         })
        EXPECT_TRUE(anyContains(s.changes, change)) << change;
    // No secret is ever quoted in a message.
    EXPECT_FALSE(anyContains(s.changes, "p q"));
    // Bank (2) gets its own marker file, the same form as the fixture's Bank group.
    EXPECT_TRUE(fs::exists(ws / "Bank (2)" / vrx::store::kGroupMarkerName));
}

TEST_F(ImportExportTest, BadInputOrCancelLeavesTheWorkspaceAsItWas) {
    const auto before = snapshot(ws);
    std::string csv = "name,url,username,password\n";
    for (int i = 0; i < 3000; ++i)
        csv += "site" + std::to_string(i) + ",https://site.example/" + std::to_string(i) +
               ",user,password\n";
    const struct {
        std::string name;
        std::string tail;
        std::function<bool(std::uint64_t, std::uint64_t)> progress;
        std::string error;
    } cases[] = {
        {"open quote at the end", "last,\"https://x,u,p\n", {}, "Line 3002: a quote is left open"},
        {"cancelled half-way", "", [](std::uint64_t done, std::uint64_t) { return done < 65536; },
         "cancelled"},
    };
    // Each case must both fail and leave ws byte for byte as before, even though thousands of
    // valid rows came first.
    for (const auto& c : cases) {
        writeFile(dir / "in.csv", csv + c.tail);
        const auto error = transferError([&] {
            importInto(dir / "in.csv", TransferFormat::BrowserCsv, ws, ws, cipher, c.progress);
        });
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(snapshot(ws), before) << c.name;
    }
    // A plan reads everything and writes nothing, and tells what the import will do.
    writeFile(dir / "in.csv", csv);
    // planImport takes no cipher. It must leave ws untouched, yet predict the item count and the
    // exact change messages that the real import then reports.
    const auto plan = planImport(dir / "in.csv", TransferFormat::BrowserCsv, ws, ws);
    EXPECT_EQ(snapshot(ws), before);
    const auto done = importInto(dir / "in.csv", TransferFormat::BrowserCsv, ws, ws, cipher);
    EXPECT_EQ(plan.items, 3000u);
    EXPECT_EQ(done.items, plan.items);
    EXPECT_EQ(done.changes, plan.changes);
}

// A password file may hold 64 MB unpacked (its reader refuses more) in 65535 entries; an
// import that would pass that is refused at the entry that would, before it is written, and
// nothing stays. The room is counted exactly: what fits to the byte is imported.
TEST_F(ImportExportTest, AnImportIsRefusedWholeWhereThePasswordFileWouldPassItsLimit) {
    std::string csv = "name,url,username,password\n";
    for (int i = 0; i < 500; ++i)
        csv += "site" + std::to_string(i) + ",https://site.example/" + std::to_string(i) +
               ",user,password\n";
    writeFile(dir / "in.csv", csv);
    TempDir other;
    // The room needed is measured by importing the same file into an empty workspace, so the test
    // does not depend on how items are encoded.
    importInto(dir / "in.csv", TransferFormat::BrowserCsv, other.path(), other.path(), cipher);
    const auto needed = vrx::store::workspaceContentSize(other.path()).bytes;
    // A sparse file takes all of the room but what the import needs (one byte less first).
    const auto filler = ws / "filler";
    // The old filler is removed before measuring used, so it is not counted. The new sparse filler
    // is sized so that exactly room bytes remain below kMaxUnpackedTotal.
    const auto fill = [&](std::uint64_t room) {
        fs::remove(filler);
        const auto used = vrx::store::workspaceContentSize(ws).bytes;
        std::ofstream(filler).close();
        fs::resize_file(filler, vrx::store::kMaxUnpackedTotal - used - room);
    };
    fill(needed - 1);
    const auto before = snapshot(ws);
    // Planning and importing into the Bank group must give the same message, and neither may
    // change ws.
    for (const bool dryRun : {true, false}) {
        const auto error = transferError([&] {
            if (dryRun)
                planImport(dir / "in.csv", TransferFormat::BrowserCsv, ws, ws / "Bank");
            else
                importInto(dir / "in.csv", TransferFormat::BrowserCsv, ws, ws / "Bank", cipher);
        });
        EXPECT_EQ(error, "line 501: the password file cannot take this entry: with it, its "
                         "content would pass 64 MB unpacked, the most a password file may hold")
            << dryRun;
        EXPECT_EQ(snapshot(ws), before);
    }
    // With exactly the bytes needed, all 500 rows import and the workspace ends at the limit to
    // the byte.
    fill(needed);
    EXPECT_EQ(importInto(dir / "in.csv", TransferFormat::BrowserCsv, ws, ws / "Bank", cipher).items,
              500u);
    EXPECT_EQ(vrx::store::workspaceContentSize(ws).bytes, vrx::store::kMaxUnpackedTotal);

    // Entries are counted too (an archive holds at most 65535): each item and each new
    // group's marker file is one.
    Importer importer(ws, &cipher, {UINT64_MAX, 3});
    importer.add(entry({"New"}, "a"));
    importer.add(entry({"New"}, "b"));
    auto last = entry({}, "c");
    last.where = "line 12";
    EXPECT_EQ(transferError([&] { importer.add(last); }),
              "line 12: the password file cannot take this entry: with it, it would hold more "
              "than 65535 items and groups, the most a password file may hold");
}

TEST_F(ImportExportTest, ExportReadsBackAsTheSameItemsInBothFormats) {
    fs::create_directories(ws / "G1" / "G2" / "G3");
    // The first item mixes commas, quotes, a trailing blank and \r\n in comments. The second has a
    // Windows-1252 user name, whose expected value below is its UTF-8 form, as export and import
    // convert it.
    const std::vector<ItemFields> stored{
        {"Caf\xC3\xA9 'quoted', comma", "us,er \"q\"", "pw,\"x\" ", "",
         "URL: https://e.com\nl1\r\nl2, \"3\"", ""},
        {"Empty password", "\xE9l\xE8ve", "", "", "", ""}, // an older file's Windows-1252 text
        {"Only URL", "u", "p", "", "URL: https://only.example", ""},
    };
    for (const auto& f : stored)
        vrx::store::WriteItem(cipher, ws / "G1" / "G2" / "G3", f);
    auto expected = items(cipher, ws);
    expected["G1/G2/G3/Empty password"] = "\xC3\xA9l\xC3\xA8ve||";
    // Each format is exported, then imported into a fresh workspace. The result must match the
    // source items and report no changes.
    for (const auto format : {TransferFormat::KeePassXml, TransferFormat::KeePassXcCsv}) {
        exportToFile(cipher, ws, format, dir / "out");
        struct stat st {};
        ASSERT_EQ(::stat((dir / "out").c_str(), &st), 0);
        // The export file must be readable and writable by its owner only.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        TempDir other;
        const auto summary = importInto(dir / "out", format, other.path(), other.path(), cipher);
        EXPECT_TRUE(summary.changes.empty()) << summary.changes.front();
        EXPECT_EQ(items(cipher, other.path()), expected) << formatName(format);
        // CSV has no row for an empty group; XML has the group.
        EXPECT_EQ(fs::exists(other / "Bank" / vrx::store::kGroupMarkerName),
                  format == TransferFormat::KeePassXml);
    }
    // A user name holding the control byte 0x07 must make the XML export fail and name the item.
    // The CSV export is expected to give no error text.
    vrx::store::WriteItem(cipher, ws, ItemFields{"Bell", "a\x07", "p", "", "", ""});
    EXPECT_NE(transferError([&] {
                  exportText(cipher, ws, TransferFormat::KeePassXml);
              }).find("The item Bell holds a control character"),
              std::string::npos);
    EXPECT_EQ(transferError([&] { exportText(cipher, ws, TransferFormat::KeePassXcCsv); }), "");
}
