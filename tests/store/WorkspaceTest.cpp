/*
 * Checks the Workspace root: it is emptied and made private on construction, refused when it is a
 * symlink, a file or owned by another user, and it swaps in staged content. It also checks that
 * DeleteTree never follows links and skips very short paths, that MaskPassword undoes itself, and
 * how NodePath maps components to paths.
 */
#include "store/Workspace.h"
#include "TempDir.h"
#include "store/DeleteTree.h"
#include "store/MaskPassword.h"
#include "store/NodePath.h"
#include "store/StoreError.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace vrx::store;
using vrx::test::TempDir;
using vrx::test::writeFile;

namespace {

TEST(Workspace, IsPrivateAndClearsWhatACrashLeft) {
    TempDir t;
    writeFile(t / "Vrx/Bank/Home.itm", "old secret");
    writeFile(t / "Vrx/user.usr", "old owner");
    writeFile(t / "Vrx.staging/user.usr", "half-opened file");
    // The root starts as 0755 with stale content and a staging sibling, so the constructor must
    // clear both and tighten the mode to 0700.
    chmod((t / "Vrx").c_str(), 0755);

    Workspace ws(t.path());
    // With no name given, the root is "Vrx" below the base path.
    EXPECT_EQ(ws.root(), t / "Vrx");
    EXPECT_TRUE(fs::is_empty(ws.root()));
    EXPECT_FALSE(fs::exists(t / "Vrx.staging"));
    struct stat st {};
    ASSERT_EQ(stat(ws.root().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(Workspace, RefusesARootItCannotTrust) {
    TempDir t;
    fs::create_directories(t / "elsewhere");
    // A root that is a symlink must be refused, and the directory it points to must keep its
    // files.
    fs::create_directory_symlink(t / "elsewhere", t / "Vrx");
    writeFile(t / "elsewhere/keep", "x");
    EXPECT_THROW(Workspace ws(t.path()), StoreError);
    EXPECT_TRUE(fs::exists(t / "elsewhere/keep"));

    TempDir f;
    writeFile(f / "Vrx", "a file");
    EXPECT_THROW(Workspace ws(f.path()), StoreError);

    // Changing a directory's owner needs root, so this case runs only when the tests run as root.
    if (geteuid() == 0) {
        TempDir o;
        fs::create_directories(o / "Vrx");
        ASSERT_EQ(chown((o / "Vrx").c_str(), 12345, 12345), 0);
        EXPECT_THROW(Workspace ws(o.path()), StoreError);
    }
}

TEST(Workspace, ReplaceSwapsContentAndKeepsTheRootPath) {
    TempDir t;
    Workspace ws(t.path(), "Other");
    writeFile(ws.root() / "Temp/tmp.tmp", "");
    // The staging directory is made next to the root, so it never shows up as a group inside it.
    const auto staged = ws.makeStagingDir();
    EXPECT_EQ(staged.parent_path(), t.path()); // beside the root, not among its groups
    writeFile(staged / "user.usr", "new");
    // After the swap, the root path holds only the staged content, and the staging directory is
    // gone.
    ws.replaceWith(staged);
    EXPECT_TRUE(fs::exists(ws.root() / "user.usr"));
    EXPECT_FALSE(fs::exists(ws.root() / "Temp"));
    EXPECT_FALSE(fs::exists(staged));

    ws.remove();
    EXPECT_FALSE(fs::exists(ws.root()));
    // `ensureRoot` creates the root again after `remove`.
    ws.ensureRoot();
    EXPECT_TRUE(fs::is_directory(ws.root()));
}

TEST(DeleteTree, DeletesNestedTreeButNeverFollowsLinks) {
    TempDir t;
    writeFile(t / "outside/precious", "keep");
    writeFile(t / "tree/a/b/c.itm", "x");
    writeFile(t / "tree/a/tmp.tmp", "");
    // One link sits inside the tree and one stands alone; neither may lead DeleteTree into
    // "outside".
    fs::create_directory_symlink(t / "outside", t / "tree/a/link");
    fs::create_directory_symlink(t / "outside", t / "toplink");

    DeleteTree(t / "tree");
    EXPECT_FALSE(fs::exists(t / "tree"));
    DeleteTree(t / "toplink");
    // `symlink_status` is used because `exists` follows a link; this checks that the link itself
    // is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(t / "toplink")));
    EXPECT_EQ(vrx::test::readFile(t / "outside/precious"), "keep");
}

TEST(DeleteTree, LeavesPathsShorterThanFourteenCharacters) {
    // A name such as "/tmp/vrxdt999" is 13 characters long, under the 14 at which DeleteTree acts.
    const fs::path shortDir = "/tmp/vrxdt" + std::to_string(getpid() % 1000);
    ASSERT_LT(shortDir.native().size(), 14u);
    fs::create_directories(shortDir);
    writeFile(shortDir / "f", "x");
    DeleteTree(shortDir);
    EXPECT_TRUE(fs::exists(shortDir / "f"));
    // The test removes the directory itself, since DeleteTree left it.
    fs::remove_all(shortDir);
}

TEST(MaskPassword, XorsEveryByteAndIsItsOwnInverse) {
    // The pairs shown differ by XOR 0x08: 'a' (0x61) becomes 'i' (0x69), and 'w' (0x77) becomes
    // 0x7f.
    EXPECT_EQ(MaskPassword("abc"), "ijk");
    EXPECT_EQ(MaskPassword("ijk"), "abc");
    EXPECT_EQ(MaskPassword("w"), "\x7f");
    EXPECT_EQ(MaskPassword(""), "");
    const std::string odd = " (pass* \"q\" ((\x88";
    EXPECT_EQ(MaskPassword(MaskPassword(odd)), odd);
}

TEST(NodePath, JoinsComponentsAndMarksItems) {
    const fs::path root = "/w/Vrx";
    const std::vector<std::string> none;
    const std::vector<std::string> item{"Bank", "Mail", "a.b"};
    const std::vector<std::string> group{"Bank", "a.b"};
    // An empty component list gives the root itself.
    EXPECT_EQ(NodePath(root, none, NodeKind::Group), root);
    // An item gets ".itm" appended even when its name already holds a dot; a group with the same
    // name gets no extension.
    EXPECT_EQ(NodePath(root, item, NodeKind::Item), fs::path("/w/Vrx/Bank/Mail/a.b.itm"));
    EXPECT_EQ(NodePath(root, group, NodeKind::Group), fs::path("/w/Vrx/Bank/a.b"));
}

TEST(NodePath, FindsItemFilesWithAnUpperCaseExtension) {
    // Written where letter case does not matter; the tree lists it, so it must be readable.
    TempDir t;
    writeFile(t / "Bank/Mail.ITM", "x");
    // "mail.itm.ITM" is a different item, so the lookup must pick "Mail.ITM". A missing item gets
    // a lower-case ".itm" name.
    writeFile(t / "Bank/mail.itm.ITM", "y");
    const std::vector<std::string> item{"Bank", "Mail"};
    EXPECT_EQ(NodePath(t.path(), item, NodeKind::Item), t / "Bank/Mail.ITM");
    const std::vector<std::string> fresh{"Bank", "New"};
    EXPECT_EQ(NodePath(t.path(), fresh, NodeKind::Item), t / "Bank/New.itm");
}

} // namespace
