// Item renames on a file system whose names ignore letter case. Run by
// case-fold-rename-test.sh, which mounts such a file system and names a directory on it in
// VRX_CASE_FOLD_DIR; skipped without one.
#include "TempDir.h"
#include "crypto/RecordCipher.h"
#include "store/ItemCommands.h"
#include "store/ItemFile.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace vrx::store;

namespace {

// Sorted, so the comparison does not depend on the order in which the directory lists its entries.
std::vector<std::string> names(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Password and retyped password match, so the form passes its checks and only the title decides
// the outcome.
ItemFields form(const std::string& title, const std::string& sequence = "") {
    return {.title = title,
            .userName = "ann",
            .password = "pw",
            .autoFill = sequence,
            .retypedPassword = "pw"};
}

TEST(CaseFoldRename, ACaseOnlyRenameKeepsTheItem) {
    // Runs only when a case-insensitive directory is supplied through the environment.
    const char* dir = std::getenv("VRX_CASE_FOLD_DIR");
    if (dir == nullptr)
        GTEST_SKIP() << "no case-insensitive directory given";
    vrx::test::TempDir tmp{fs::path(dir)};
    vrx::crypto::RecordCipher cipher;
    const auto group = tmp / "Web";
    fs::create_directory(group);
    ASSERT_TRUE(AddItem(cipher, group, form("Example")).ok());
    // Confirms that the file system really folds case: asking for "EXAMPLE.itm" must find the
    // "Example.itm" just written.
    ASSERT_TRUE(fs::exists(group / "EXAMPLE.itm")) << "names here tell letter cases apart";

    // The rename differs only in letter case, so the item must end up under the new spelling, not
    // be lost. The password is kept and the new sequence is stored.
    const auto renamed = ModifyItem(cipher, group / "Example.itm", form("EXAMPLE", "<Password>"));
    ASSERT_TRUE(renamed.ok()) << renamed.message;
    EXPECT_EQ(names(group), std::vector<std::string>{"EXAMPLE.itm"});
    const auto f = ReadItem(cipher, group / "EXAMPLE.itm");
    EXPECT_EQ(f.title, "EXAMPLE");
    EXPECT_EQ(f.password, "pw");
    EXPECT_EQ(f.autoFill, "<Password>");

    // An ordinary rename afterwards still leaves exactly one file, under the new title.
    ASSERT_TRUE(ModifyItem(cipher, group / "EXAMPLE.itm", form("Other")).ok());
    EXPECT_EQ(names(group), std::vector<std::string>{"Other.itm"});
}

} // namespace
