/*
 * Tests how help pages are located: findHelpDirectory picks a help folder holding index.htm,
 * beside the executable's folder first, else in the installed share folder above it, and
 * helpTopicFile maps a topic to a regular file inside that folder or to an empty path. The
 * HelpPages tests check the real pages in the source tree: every topic resolves, relative links
 * hit existing files and the sequence page lists every key name.
 */
#include "session/HelpFiles.h"

#include "common/FileSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;
using namespace vrx;
using namespace vrx::app;

namespace {

// VRX_SOURCE_DIR must be defined at build time, so these tests read the pages in the source tree.
const fs::path kPages = fs::path(VRX_SOURCE_DIR) / "help";

struct TempDir {
    fs::path path;
    // makeUniqueDirectory fills path with a new folder under the system temp folder; the
    // destructor deletes it with its contents.
    TempDir() { makeUniqueDirectory(fs::temp_directory_path(), "vrx-help-", path); }
    ~TempDir() { fs::remove_all(path); }
};

void touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    // Parent folders are made first so nested topics such as "How to use/..." can be created.
    std::ofstream(file) << "<html></html>";
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

TEST(HelpFiles, FindsThePagesBesideTheExecutableOrInTheInstalledShareFolder) {
    TempDir t;
    const auto bin = t.path / "bin";
    fs::create_directories(bin);
    EXPECT_TRUE(findHelpDirectory(bin).empty());

    touch(t.path / "share/vaultrix/help/index.htm");
    EXPECT_EQ(findHelpDirectory(bin), t.path / "share/vaultrix/help");
    // A folder without the start page does not count.
    fs::create_directories(bin / "help");
    EXPECT_EQ(findHelpDirectory(bin), t.path / "share/vaultrix/help");
    touch(bin / "help/index.htm");
    // Once it has the start page, the folder beside the executable wins over the share folder.
    EXPECT_EQ(findHelpDirectory(bin), bin / "help");
}

TEST(HelpFiles, MapsTopicsToPagesInsideTheFolderOnly) {
    TempDir t;
    touch(t.path / "help/index.htm");
    touch(t.path / "help/How to use/AutoComplete.htm");
    touch(t.path / "secret.htm");
    const auto dir = t.path / "help";
    const std::string outside = (t.path / "secret.htm").string();
    // On Windows "\\dir\\page" is not absolute (no drive) but still leaves the folder.
    const fs::path secret = t.path / "secret.htm";
    // Keeps the root directory but drops any drive; on POSIX this is just the absolute path again.
    const std::string rooted = (secret.root_directory() / secret.relative_path()).string();
    // Topics use backslashes; parent steps, absolute or rooted paths, an empty topic and a folder
    // all give an empty path.
    struct Case {
        std::string_view topic;
        fs::path expected;
    } cases[] = {
        {kHelpContents, dir / "index.htm"},
        {kHelpAutoComplete, dir / "How to use/AutoComplete.htm"},
        {kHelpAutoComSequence, {}}, // not there
        {"..\\secret.htm", {}},
        {"How to use\\..\\..\\secret.htm", {}},
        {outside, {}},
        {rooted, {}},
        {"", {}},
        {"How to use", {}}, // a folder is no page
    };
    for (const auto& c : cases)
        EXPECT_EQ(helpTopicFile(dir, c.topic), c.expected) << c.topic;
    // With no help folder every topic maps to nothing.
    EXPECT_TRUE(helpTopicFile({}, kHelpContents).empty());
}

TEST(HelpPages, EveryTopicOfTheProgramHasItsPage) {
    for (auto topic : {kHelpContents, kHelpAutoComplete, kHelpAutoComSequence})
        EXPECT_FALSE(helpTopicFile(kPages, topic).empty()) << topic;
}

TEST(HelpPages, LinksBetweenPagesLeadToExistingFiles) {
    // Only values without '#' or ':' are captured, so anchored links and URLs with a scheme are
    // not checked.
    const std::regex link(R"((?:href|src)=\"([^\"#:]+)\")");
    int pages = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kPages)) {
        if (entry.path().extension() != ".htm")
            continue;
        ++pages;
        const std::string html = readAll(entry.path());
        for (std::sregex_iterator it(html.begin(), html.end(), link), end; it != end; ++it) {
            // Targets resolve against the linking page's own folder.
            const auto target = entry.path().parent_path() / (*it)[1].str();
            EXPECT_TRUE(fs::is_regular_file(target))
                << entry.path().filename() << " links to missing " << (*it)[1];
        }
    }
    // Guards against passing with no pages found at all.
    EXPECT_GT(pages, 3);
}

TEST(HelpPages, SequencePageExplainsEveryKeyName) {
    std::vector<std::string> names = {"ENTER",         "BACK",           "TAB",
                                      "SHIFT",         "CTRL",           "ALT",
                                      "CTRL+ALT",      "CTRL+SHIFT",     "CTRL+ALT+SHIFT",
                                      "ALT+SHIFT",     "CTRL_LOCK",      "CTRL_UNLOCK",
                                      "ALT_LOCK",      "ALT_UNLOCK",     "SHIFT_LOCK",
                                      "SHIFT_UNLOCK",  "PAUSE",          "CAPSLOCK",
                                      "CAPSLOCK_ON",   "CAPSLOCK_OFF",   "ESC",
                                      "PAGEUP",        "PAGEDOWN",       "END",
                                      "HOME",          "LEFT",           "UP",
                                      "RIGHT",         "DOWN",           "PRINTSCRN",
                                      "INSERT",        "DELETE",         "LWIN",
                                      "RWIN",          "APPS",           "NUMLOCK",
                                      "NUMLOCK_ON",    "NUMLOCK_OFF",    "SCROLLLOCK",
                                      "SCROLLLOCK_ON", "SCROLLLOCK_OFF", "REPEAT",
                                      "END_REPEAT",    "DELAY"};
    // NUMPAD0 to NUMPAD9 and F1 to F12 complete the list.
    for (int i = 0; i <= 9; ++i)
        names.push_back("NUMPAD" + std::to_string(i));
    for (int i = 1; i <= 12; ++i)
        names.push_back("F" + std::to_string(i));
    // Each name must appear as an HTML-escaped <NAME> in its own table cell.
    const std::string html = readAll(helpTopicFile(kPages, kHelpAutoComSequence));
    for (const auto& name : names)
        EXPECT_NE(html.find("<td><code>&lt;" + name + "&gt;</code></td>"), std::string::npos)
            << name;
}
