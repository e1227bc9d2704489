#include "store/TreeScan.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace vrx::store;
using vrx::test::TempDir;
using vrx::test::writeFile;

namespace {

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

    EXPECT_EQ(dump(ScanTree(t.path())),
              "G:My Passwords: [G:a.b,I:a.b,I:Alpha,G:bank[G:Mail[I:Home]],G:Empty,I:zeta]");
}

} // namespace
