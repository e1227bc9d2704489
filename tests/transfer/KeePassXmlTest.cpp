/*
 * Tests KeePassXmlSource on KeePass XML exports: which groups and entries it yields and which it
 * skips. It also checks that files declaring entities, malformed XML, encrypted values and other
 * XML are refused with a located message, without leaking a local file's content. entryXml and
 * keePassFile build minimal documents. entries flattens each yielded ImportEntry into one string.
 */
#include "TransferTestUtil.h"
#include "transfer/KeePassXmlSource.h"
#include "transfer/TransferFormat.h"

using namespace vrx::transfer;
using vrx::test::TempDir;
using vrx::test::transferError;
using vrx::test::writeFile;

namespace {

// Every entry gets the same UUID. more is appended after the Title inside the Entry, for fields or
// a History block.
std::string entryXml(const std::string& title, const std::string& more = "") {
    return "<Entry><UUID>AAAAAAAAAAAAAAAAAAAAAQ==</UUID>"
           "<String><Key>Title</Key><Value>" +
           title + "</Value></String>" + more + "</Entry>";
}

std::string keePassFile(const std::string& groups, const std::string& doctype = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" + doctype +
           "<KeePassFile>\n<Meta><Generator>KeePassXC</Generator>"
           "<RecycleBinEnabled>True</RecycleBinEnabled>"
           "<RecycleBinUUID>99ebfKmEQZWoO8p8MQ84tg==</RecycleBinUUID></Meta>\n"
           "<Root><Group><UUID>47/Cs6UoS6GOYh9XE47cEA==</UUID><Name>Passwords</Name>\n" +
           groups + "</Group><DeletedObjects/></Root></KeePassFile>\n";
}

// "group path|title|user|password|url|notes" per entry
std::vector<std::string> entries(const std::filesystem::path& file) {
    KeePassXmlSource source(file);
    std::vector<std::string> out;
    ImportEntry e;
    while (source.next(e)) {
        std::string row;
        for (const auto& g : e.group)
            row += g + "/";
        // A group with no entries arrives as one groupOnly entry, so empty groups can still be
        // created.
        if (e.groupOnly) {
            out.push_back(row + " (empty group)");
            continue;
        }
        // The group prefix ends in "/", so an entry at the root begins with "|".
        out.push_back(row + "|" + e.title + "|" + e.userName + "|" + e.password + "|" + e.url +
                      "|" + e.notes);
    }
    return out;
}

} // namespace

TEST(KeePassXml, NestedAndEmptyGroupsAndFieldsWithoutHistoryOrRecycleBin) {
    TempDir dir;
    const auto fields = "<String><Key>UserName</Key><Value>us,er</Value></String>"
                        "<String><Key>Password</Key><Value ProtectInMemory=\"True\">"
                        "se&quot;cr&lt;et</Value></String>"
                        "<String><Key>URL</Key><Value>https://e.com</Value></String>"
                        "<String><Key>Notes</Key><Value>line1\nl\xC3\xA9 2</Value></String>"
                        "<String><Key>Custom</Key><Value>not a field here</Value></String>"
                        "<History>" +
                        entryXml("Old title") + "</History>";
    writeFile(dir / "in.xml",
              keePassFile(entryXml("Top") +
                          "<Group><UUID>lP25sIOyRe+0sGVZn5IFig==</UUID><Name>A</Name>" +
                          "<Group><UUID>AQAAAAAAAAAAAAAAAAAAAA==</UUID><Name>B</Name>" +
                          "<Group><UUID>AgAAAAAAAAAAAAAAAAAAAA==</UUID><Name>C</Name>" +
                          entryXml("Deep", fields) + "</Group></Group>" + entryXml("In A") +
                          "<Group><UUID>BAAAAAAAAAAAAAAAAAAAAA==</UUID><Name>Empty</Name></Group>"
                          "</Group><Group/>" +
                          "<Group><UUID>99ebfKmEQZWoO8p8MQ84tg==</UUID><Name>Recycle Bin</Name>" +
                          entryXml("Deleted") +
                          "<Group><UUID>AwAAAAAAAAAAAAAAAAAAAA==</UUID><Name>Sub</Name>" +
                          entryXml("Deleted too") + "</Group></Group>"));
    // Expected: the root name Passwords is dropped. The entity-escaped password is decoded. A
    // ProtectInMemory value is read as plain text. The Custom string, the History entry, the
    // nameless <Group/> and everything in the recycle bin yield nothing.
    EXPECT_EQ(entries(dir / "in.xml"),
              (std::vector<std::string>{
                  "|Top||||", "A/B/C/|Deep|us,er|se\"cr<et|https://e.com|line1\nl\xC3\xA9 2",
                  "A/|In A||||", "A/Empty/ (empty group)"}));
    // A fresh source is drained only to read skipped() afterwards. The file holds two recycle-bin
    // entries, one history entry and one unrecognised field, and the count expected is 2.
    KeePassXmlSource source(dir / "in.xml");
    ImportEntry e;
    while (source.next(e)) {
    }
    EXPECT_EQ(source.skipped(), 2u);
    EXPECT_EQ(guessFormat(dir / "in.xml"), TransferFormat::KeePassXml);
}

TEST(KeePassXml, HostileAndBrokenFilesAreRefused) {
    TempDir dir;
    writeFile(dir / "secret.txt", "TOP SECRET");
    // Nine levels, each naming the one below ten times, so &lol9; would expand to 10^9 copies of
    // "lol". The refusal must come from the declarations themselves, before any expansion.
    std::string laughs = "<!DOCTYPE KeePassFile [\n<!ENTITY lol \"lol\">\n";
    for (int i = 1; i <= 9; ++i)
        laughs += "<!ENTITY lol" + std::to_string(i) + " \"" + [&] {
            std::string s;
            for (int k = 0; k < 10; ++k)
                s += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
            return s;
        }() + "\">\n";
    laughs += "]>\n";
    // file:///tmp/... here, file:///C:/... on Windows.
    std::string secretUri = (dir / "secret.txt").generic_string();
    // A POSIX path already begins with '/', which is dropped so the URI has three slashes, not
    // four.
    secretUri = "file:///" + secretUri.substr(secretUri.front() == '/' ? 1 : 0);
    const struct {
        std::string name;
        std::string xml;
        std::string error;
    } cases[] = {
        {"billion laughs", keePassFile(entryXml("&lol9;"), laughs), "declares entities"},
        {"external entity",
         keePassFile(entryXml("&x;"),
                     "<!DOCTYPE KeePassFile [<!ENTITY x SYSTEM \"" + secretUri + "\">]>\n"),
         "declares entities"},
        {"parameter entity",
         keePassFile(entryXml("t"),
                     "<!DOCTYPE KeePassFile [<!ENTITY % p SYSTEM \"" + secretUri + "\"> %p;]>\n"),
         "declares entities"},
        {"undeclared entity", keePassFile(entryXml("a &y; b")), "Line 5: malformed XML"},
        {"mismatched tag",
         keePassFile("<Entry><String><Key>Title</Key><Value>x</Key></String></Entry>"),
         "Line 5: malformed XML: Opening and ending tag mismatch"},
        {"cut short", keePassFile(entryXml("t")).substr(0, 300), "malformed XML"},
        {"protected value",
         keePassFile(entryXml("t", "<String><Key>Password</Key><Value Protected=\"True\">"
                                   "AAEC</Value></String>")),
         "Element <Value> at line 5: the value is stored encrypted"},
        {"other XML", "<?xml version=\"1.0\"?>\n<html><body/></html>",
         "Element <html> at line 2: not a KeePass XML file"},
        {"empty", "", "The file is empty"},
    };
    // Besides the expected message, no error may contain the text of secret.txt, which would show
    // an external entity had been read.
    for (const auto& c : cases) {
        writeFile(dir / "in.xml", c.xml);
        const auto error = transferError([&] { entries(dir / "in.xml"); });
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(error.find("TOP SECRET"), std::string::npos) << c.name;
    }
}
