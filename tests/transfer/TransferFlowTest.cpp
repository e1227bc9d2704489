/*
 * Tests that drive ImportFlow and ExportFlow through a ScriptedQuestions object, which answers
 * each file, choice and confirm question from its queued steps in order and records the messages,
 * progress texts and file requests the flow produced. The fixture builds a workspace with one
 * empty group, Bank, and a two-row browser CSV whose second name holds a slash. Each test then
 * checks both the recorded dialogue and the files left on disk.
 */
#include "session/TransferFlow.h"

#include "TransferTestUtil.h"
#include "crypto/RecordCipher.h"
#include "store/ItemFile.h"
#include "support/ScriptedQuestions.h"
#include "transfer/TransferFormat.h"

#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace vrx::app;
using Scripted = vrx::app::testing::ScriptedQuestions;
using vrx::test::TempDir;
using vrx::test::writeFile;

namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Position of the format in allFormats(), the index a format choice is answered with; an absent
// format yields the list's size.
std::size_t indexOf(vrx::transfer::TransferFormat format) {
    const auto all = vrx::transfer::allFormats();
    return static_cast<std::size_t>(std::find(all.begin(), all.end(), format) - all.begin());
}

class TransferFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(ws / "Bank");
        writeFile(dir / "in.csv", "name,url,username,password\n"
                                  "Mail,https://mail.example,ann,pw1\n"
                                  "a/b,https://b.example,bob,pw2\n");
    }
    // Sorted so the comparisons do not depend on directory iteration order.
    std::vector<std::string> names(const fs::path& d) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(d))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    TempDir dir;
    // Declared after dir, so dir is already built when this path is formed from it.
    fs::path ws = dir / "Vrx";
    vrx::crypto::RecordCipher cipher;
    Scripted q;
};

} // namespace

TEST_F(TransferFlowTest, ImportGuessesTheFormatShowsTheSummaryThenImports) {
    q.add(Scripted::Path{dir / "in.csv"});
    q.add(Scripted::Choice{indexOf(vrx::transfer::TransferFormat::BrowserCsv)});
    q.add(Scripted::Confirm{true});
    EXPECT_TRUE(ImportFlow(q, cipher, ws, ws / "Bank", "the group Bank"));
    EXPECT_TRUE(q.scriptDone());
    // The import asks exactly one format question, and the format it offers for in.csv is the
    // browser CSV.
    ASSERT_EQ(q.choiceRequests.size(), 1u);
    EXPECT_EQ(q.choiceRequests[0].selected, indexOf(vrx::transfer::TransferFormat::BrowserCsv));
    // One message is the OkCancel summary before writing, the other is the result afterwards.
    ASSERT_EQ(q.messages.size(), 2u);
    const auto& summary = q.messages[0];
    EXPECT_EQ(summary.buttons, MessageButtons::OkCancel);
    EXPECT_TRUE(contains(summary.text, "Import 2 items and 0 new groups from in.csv (Chromium "
                                       "or Firefox CSV) into the group Bank?"))
        << summary.text;
    EXPECT_TRUE(contains(summary.details, "line 3: the entry \"a/b\" is imported as \"a_b\""));
    EXPECT_TRUE(contains(q.messages[1].text, "Imported 2 items"));
    // The slash would make a subpath, so the item file is named a_b.itm.
    EXPECT_EQ(names(ws / "Bank"), (std::vector<std::string>{"Mail.itm", "a_b.itm"}));
    EXPECT_EQ(vrx::store::ReadItem(cipher, ws / "Bank" / "Mail.itm").password, "pw1");
    EXPECT_EQ(q.progressTexts.size(), 2u); // reading, then importing
}

TEST_F(TransferFlowTest, RefusedOrCancelledImportsChangeNothing) {
    writeFile(dir / "bad.csv", "name,url,username,password\nx,\"open,u,p\n");
    const auto browser = indexOf(vrx::transfer::TransferFormat::BrowserCsv);
    const struct {
        std::string name;
        std::vector<Scripted::Step> steps;
        // When set, the script reports a cancel at this progress step; 1 stops the flow while it
        // reads.
        std::optional<std::uint64_t> cancelAt;
        std::string message; // the last message shown; "" for none
    } cases[] = {
        {"no file chosen", {Scripted::Path{std::nullopt}}, {}, ""},
        {"format choice cancelled", {Scripted::Path{dir / "in.csv"}, Scripted::Choice{}}, {}, ""},
        {"summary cancelled",
         {Scripted::Path{dir / "in.csv"}, Scripted::Choice{browser}, Scripted::Confirm{false}},
         {},
         "Import 2 items"},
        {"bad input",
         {Scripted::Path{dir / "bad.csv"}, Scripted::Choice{browser}},
         {},
         "Line 2: a quote is left open"},
        {"cancelled while reading",
         {Scripted::Path{dir / "in.csv"}, Scripted::Choice{browser}},
         1,
         "cancelled"},
    };
    for (const auto& c : cases) {
        Scripted script;
        script.cancelAt = c.cancelAt;
        for (const auto& s : c.steps)
            script.add(s);
        // Imports into the workspace root, so any stray item or group would show up in the check
        // below.
        EXPECT_FALSE(ImportFlow(script, cipher, ws, ws, "My Passwords")) << c.name;
        // Each case must consume all its steps, so a flow that stops before asking its questions
        // fails here.
        EXPECT_TRUE(script.scriptDone()) << c.name;
        const auto texts = script.messageTexts();
        if (c.message.empty())
            EXPECT_TRUE(texts.empty()) << c.name;
        else
            EXPECT_TRUE(!texts.empty() && contains(texts.back(), c.message)) << c.name;
        // After every refusal or cancel the workspace still holds only the Bank group.
        EXPECT_EQ(names(ws), std::vector<std::string>{"Bank"}) << c.name;
    }
}

TEST_F(TransferFlowTest, ExportWarnsBeforeWritingAPrivateFile) {
    vrx::store::WriteItem(cipher, ws / "Bank", {"Mail", "ann", "pw1", "", "URL: https://m", ""});
    // Cancelling the warning asks for no file at all.
    q.add(Scripted::Choice{0});
    q.add(Scripted::Confirm{false});
    ExportFlow(q, cipher, ws, "anna");
    EXPECT_TRUE(q.fileRequests.empty());
    ASSERT_EQ(q.messages.size(), 1u);
    EXPECT_TRUE(contains(q.messages[0].text, "not encrypted"));

    // The same q is reused, so messages accumulate and the result is read from messages.back().
    q.add(Scripted::Choice{0});
    q.add(Scripted::Confirm{true});
    q.add(Scripted::Path{dir / "out.xml"});
    ExportFlow(q, cipher, ws, "anna");
    ASSERT_EQ(q.fileRequests.size(), 1u);
    // The proposed export file name is the name passed to ExportFlow plus .xml.
    EXPECT_EQ(q.fileRequests[0].proposedName, "anna.xml");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "out.xml").c_str(), &st), 0);
    // The plain-text export must be readable and writable by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const auto xml = vrx::test::readFile(dir / "out.xml");
    EXPECT_TRUE(contains(xml, "<Value>https://m</Value>")) << xml;
    EXPECT_TRUE(contains(q.messages.back().text, "Exported to"));
}
