// The desktop program among other local users: it refuses a Workspace parent that is not a
// private directory of its own, and says so.
#include "AppFixture.h"

#include <fstream>

namespace vrx::app::testing {
namespace {

namespace fs = std::filesystem;

TEST_F(AppFixture, WorkspaceParentThatIsALinkIsRefusedAndSaidSo) {
    // Another local user could own what the link points to and swap the Workspace later.
    fs::create_directories(home_ / "elsewhere");
    std::ofstream(home_ / "elsewhere" / "keep.txt") << "x";
    fs::create_directory_symlink(home_ / "elsewhere", paths_.workspaceParent);
    start();
    ASSERT_EQ(q().messages.size(), 1u);
    EXPECT_NE(q().messages[0].text.find("refused"), std::string::npos) << q().messages[0].text;
    EXPECT_EQ(w().workspace(), nullptr);
    w().runExitActions();
    EXPECT_TRUE(fs::exists(home_ / "elsewhere" / "keep.txt"));
    EXPECT_FALSE(fs::exists(home_ / "elsewhere" / "Vrx"));
}

} // namespace
} // namespace vrx::app::testing
