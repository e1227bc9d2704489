// The Windows backend's own answers, without a desktop to type into: the start-up entry in
// the registry and the layout query of the typing.
#include "platform/win32/RegistryAutostart.h"
#include "platform/win32/Win32Platform.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>

namespace {

using vrx::RegistryAutostart;

std::optional<std::wstring> runValue() {
    wchar_t data[1024] = {};
    DWORD size = sizeof data;
    if (RegGetValueW(HKEY_CURRENT_USER, RegistryAutostart::kRunKey, RegistryAutostart::kValueName,
                     RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(data);
}

// The user's own entry, if any, is put back afterwards.
class RunKeyTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = runValue(); }
    void TearDown() override {
        RegistryAutostart autostart;
        if (saved_) {
            HKEY key = nullptr;
            RegCreateKeyExW(HKEY_CURRENT_USER, RegistryAutostart::kRunKey, 0, nullptr, 0,
                            KEY_SET_VALUE, nullptr, &key, nullptr);
            RegSetValueExW(key, RegistryAutostart::kValueName, 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(saved_->c_str()),
                           static_cast<DWORD>((saved_->size() + 1) * sizeof(wchar_t)));
            RegCloseKey(key);
        } else {
            autostart.disable();
        }
    }
    std::optional<std::wstring> saved_;
};

TEST_F(RunKeyTest, EnableWritesTheQuotedPathAndDisableRemovesIt) {
    RegistryAutostart autostart;
    // A blank in the path: unquoted, Windows would try C:\Program.exe first.
    const std::filesystem::path exe = L"C:\\Program Files\\Vaultrix \u00e9\\vaultrix.exe";
    ASSERT_TRUE(autostart.enable(exe));
    EXPECT_TRUE(autostart.isEnabled());
    EXPECT_EQ(runValue(),
              std::optional<std::wstring>(L"\"C:\\Program Files\\Vaultrix \u00e9\\vaultrix.exe\""));
    // Enabling again replaces the entry.
    ASSERT_TRUE(autostart.enable(L"D:\\vrx\\vaultrix.exe"));
    EXPECT_EQ(runValue(), std::optional<std::wstring>(L"\"D:\\vrx\\vaultrix.exe\""));

    EXPECT_TRUE(autostart.disable());
    EXPECT_FALSE(autostart.isEnabled());
    EXPECT_FALSE(runValue().has_value());
    EXPECT_TRUE(autostart.disable()) << "a missing entry is no error";
}

TEST(Win32Keyboard, KeyScanAnswersUsKeysAndNoKeyForTheRest) {
    if (LOWORD(reinterpret_cast<UINT_PTR>(GetKeyboardLayout(0))) != 0x0409)
        GTEST_SKIP() << "the answers below are those of the US layout";
    vrx::platform::Win32Platform keyboard;
    const struct {
        char32_t c;
        std::int16_t want;
    } cases[] = {
        {U'a', 0x41},
        {U'A', 0x141},
        {U'1', 0x31},
        {U'!', 0x131},
        {U' ', 0x20},
        {U'\t', 0x09},
        {U'\r', 0x0D},
        {U'~', 0x1C0},
        {U'\u00e9', vrx::platform::kNoKey},     // not on the US layout: typed as a Unicode packet
        {U'\U0001F600', vrx::platform::kNoKey}, // beyond the basic plane
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyboard.keyScan(c.c), c.want) << "U+" << std::hex << static_cast<unsigned>(c.c);
    EXPECT_EQ(keyboard.scanCode('A'), 0x1E);
    EXPECT_EQ(keyboard.scanCode(0x0D), 0x1C);
}

} // namespace
