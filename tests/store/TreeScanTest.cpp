/*
 * Checks that the workspace tree scan lists groups and items in a fixed sorted form, hiding other
 * files. It also checks that the tree built in memory from archive entries matches the scan of the
 * same entries unpacked, and that unpacking refuses clashing names and sets each file's time.
 * Trees are compared through `dump`, a one-line text form.
 */
#include "store/TreeScan.h"
#include "TempDir.h"
#include "store/ArchiveTree.h"
#include "store/StoreError.h"
#include "store/Unpack.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace vrx::store;
using vrx::test::TempDir;
using vrx::test::writeFile;

namespace {

// Gives "G:" or "I:", the node text, and any children in brackets separated by commas. For
// example, a group "bank" holding group "Mail" holding item "Home" gives "G:bank[G:Mail[I:Home]]".
std::string dump(const TreeNode& n) {
    std::string s = (n.kind == NodeKind::Group ? "G:" : "I:") + n.text;
    if (!n.children.empty()) {
        s += "[";
        for (std::size_t i = 0; i < n.children.size(); ++i)
            s += (i ? "," : "") + dump(n.children[i]);
        s += "]";
    }
    return s;
}

TEST(ScanTree, ListsGroupsAndItemsSortedAndHidesTheRest) {
    TempDir t;
    writeFile(t / "user.usr", "");
    writeFile(t / "zeta.itm", "");
    writeFile(t / "Alpha.ITM", "");
    writeFile(t / "a.b.itm", "");
    writeFile(t / "notes.txt", "");
    writeFile(t / "bank/tmp.tmp", "");
    writeFile(t / "bank/Mail/Home.Itm", "");
    writeFile(t / "a.b/tmp.tmp", "");
    fs::create_directories(t / "Empty");
    fs::create_directory_symlink(t / "bank", t / "linked");

    // The expected tree drops user.usr, notes.txt, each tmp.tmp and the symlink "linked". It
    // strips the .itm extension in any letter case and keeps the empty directory as a group. The
    // order ignores case, and the group "a.b" comes before the item "a.b".
    EXPECT_EQ(dump(ScanTree(t.path())),
              "G:My Passwords: [G:a.b,I:a.b,I:Alpha,G:bank[G:Mail[I:Home]],G:Empty,I:zeta]");
}

std::vector<ArchiveEntry> entriesOf(const std::vector<std::string>& names) {
    std::vector<ArchiveEntry> entries;
    for (const auto& n : names) {
        ArchiveEntry e;
        e.name = n;
        e.data = "data of " + n;
        // A name ending in '/' marks a directory entry; every entry gets the same date.
        e.isDirectory = n.ends_with('/');
        e.dosDate = dosDateOf(1'700'000'000);
        entries.push_back(std::move(e));
    }
    return entries;
}

// The tree a command that only reads sees in memory is the one the Workspace would show.
TEST(ArchiveTree, ShowsWhatTheUnpackedWorkspaceShows) {
    const auto entries = entriesOf({"user.usr", "zeta.itm", "Alpha.ITM", "a.b.itm", "notes.txt",
                                    "bank/Mail/Home.Itm", "bank/tmp.tmp", "a.b/tmp.tmp", "Empty/",
                                    "x/y/z/deep.itm", "zeta.itm"});
    TempDir t;
    unpackEntries(t.path(), entries);
    const ArchiveTree content(entries);
    EXPECT_EQ(dump(content.tree()), dump(ScanTree(t.path())));

    // Lookup ignores letter case and takes components without the extension.
    const auto* home = content.findItem({"BANK", "mail", "home"});
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->name, "bank/Mail/Home.Itm");
    EXPECT_EQ(home->data, "data of bank/Mail/Home.Itm");
    EXPECT_EQ(content.findItem({"bank", "Mail"}), nullptr); // a group is not an item
    EXPECT_EQ(content.findItem({"bank", "tmp"}), nullptr);
    EXPECT_EQ(content.findItem({}), nullptr);
}

TEST(ArchiveTree, RefusesAFileAndADirectoryOfOneName) {
    for (const auto& names : std::vector<std::vector<std::string>>{
             {"bank", "bank/a.itm"}, {"bank/a.itm", "bank"}, {"bank/", "bank"}}) {
        TempDir t;
        EXPECT_THROW(unpackEntries(t.path(), entriesOf(names)), StoreError) << names[0];
        EXPECT_THROW(ArchiveTree{entriesOf(names)}, StoreError) << names[0];
    }
}

// Unpacked files carry their entry's local time, whatever hour, minute or second it names.
TEST(Unpack, GivesEachFileItsEntryTime) {
    std::vector<ArchiveEntry> entries;
    // These times differ by one second, 61 seconds, and across an hour boundary (3599 vs 3600
    // seconds after the first).
    for (const std::int64_t t : {1'700'000'000LL, 1'700'000'061LL, 1'700'003'599LL, 1'700'003'600LL,
                                 1'690'000'000LL, 1'500'000'001LL}) {
        ArchiveEntry e;
        e.name = "f" + std::to_string(entries.size()) + ".itm";
        e.dosDate = dosDateOf(t);
        entries.push_back(std::move(e));
    }
    TempDir t;
    unpackEntries(t.path(), entries);
    for (const auto& e : entries) {
        struct stat st {};
        ASSERT_EQ(stat((t / e.name).c_str(), &st), 0);
        // The expected time comes from the entry's DOS date, not from `t`, so any precision the
        // date format drops is not counted against the unpacked file.
        EXPECT_EQ(st.st_mtime, unixTimeOfDosDate(e.dosDate)) << e.name;
    }
}

} // namespace
