// Windows only: the per-user places come from %APPDATA% and %LOCALAPPDATA%, and a private
// directory carries an access list for its owner alone.
#include "common/AppPaths.h"
#include "common/FileSystem.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <aclapi.h>
#include <cstdlib>

namespace fs = std::filesystem;
using namespace vrx;

namespace {

class WindowsPlacesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(makeUniqueDirectory(fs::temp_directory_path(), "vrx-places-", dir));
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

} // namespace

TEST_F(WindowsPlacesTest, UserPlacesAreTheRoamingAndLocalApplicationData) {
    const fs::path roaming = dir / L"Roaming Zoë";
    const fs::path local = dir / L"Local Zoë";
    ASSERT_EQ(::_wputenv_s(L"APPDATA", roaming.c_str()), 0);
    ASSERT_EQ(::_wputenv_s(L"LOCALAPPDATA", local.c_str()), 0);
    ASSERT_EQ(::_wputenv_s(L"VRX_HOME", L""), 0);
    // An executable directory that does not exist is not writable: the user's places count.
    const auto p = AppPaths::resolve(dir / L"no such folder" / L"vaultrix.exe");
    EXPECT_EQ(p.settingsFile(), roaming / L"Vaultrix" / L"setting.set");
    EXPECT_EQ(p.profileFile(), roaming / L"Vaultrix" / L"Vaultrix.INI");
    EXPECT_EQ(p.defaultPasswordDir(), roaming / L"Vaultrix" / L"Data");
    EXPECT_EQ(p.workspaceDir(), local / L"Vaultrix" / L"Vrx");
    // Portable use: a writable executable directory holds the settings and the data.
    const auto q = AppPaths::resolve(dir / L"vaultrix.exe");
    EXPECT_EQ(q.settingsFile(), dir / L"setting.set");
    EXPECT_EQ(q.profileFile(), roaming / L"Vaultrix" / L"Vaultrix.INI");
    // The home override, given in UTF-8 as on the command line.
    const auto h = AppPaths::resolve(dir / L"vaultrix.exe", (dir / L"Hömé").string());
    EXPECT_EQ(h.settingsFile(), dir / L"Hömé" / L"setting.set");
}

// Only this user (and the system account, which Windows lets in anyway) may enter; wine keeps
// access lists as file modes and shows the system account beside the owner.
TEST_F(WindowsPlacesTest, PrivateDirectoriesAllowTheirOwnerAlone) {
    HANDLE token = nullptr;
    ASSERT_TRUE(::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token));
    unsigned char user[256];
    DWORD size = 0;
    ASSERT_TRUE(::GetTokenInformation(token, TokenUser, user, sizeof user, &size));
    ::CloseHandle(token);
    const PSID me = reinterpret_cast<TOKEN_USER*>(user)->User.Sid;
    unsigned char systemSid[SECURITY_MAX_SID_SIZE];
    size = sizeof systemSid;
    ASSERT_TRUE(::CreateWellKnownSid(WinLocalSystemSid, nullptr, systemSid, &size));

    const fs::path shared = dir / L"shared";
    ASSERT_TRUE(fs::create_directory(shared)); // inherits the temporary folder's access list
    ASSERT_EQ(restrictToOwner(shared), PrivacyProblem::None);
    const fs::path made = dir / L"made private";
    ASSERT_TRUE(makePrivateDirectory(made));
    for (const fs::path& d : {shared, made}) {
        PACL dacl = nullptr;
        PSECURITY_DESCRIPTOR sd = nullptr;
        ASSERT_EQ(::GetNamedSecurityInfoW(d.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                          nullptr, nullptr, &dacl, nullptr, &sd),
                  static_cast<DWORD>(ERROR_SUCCESS));
        ASSERT_NE(dacl, nullptr) << "no access list: everyone may enter " << d;
        bool mine = false;
        for (DWORD i = 0; i < dacl->AceCount; ++i) {
            void* ace = nullptr;
            ASSERT_TRUE(::GetAce(dacl, i, &ace));
            if (static_cast<ACE_HEADER*>(ace)->AceType != ACCESS_ALLOWED_ACE_TYPE)
                continue;
            const PSID who = &static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart;
            mine = mine || ::EqualSid(who, me);
            EXPECT_TRUE(::EqualSid(who, me) || ::EqualSid(who, systemSid))
                << "entry " << i << " lets someone else into " << d;
        }
        EXPECT_TRUE(mine) << d;
        ::LocalFree(sd);
    }
}
