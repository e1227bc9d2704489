/*
 * Tests the in-memory INI text class and the file-backed IniFile. Values must survive a write and
 * a reparse unchanged, and section and key lookups ignore case. Edits must keep unrelated lines
 * and CR LF endings, and reading stops at the first zero byte. Integers parse leniently and clamp
 * at the int maximum. Two IniFile objects on one path see each other's writes because every call
 * goes back to the file.
 */
#include "common/IniText.h"
#include "common/IniFile.h"

#include <filesystem>
#include <gtest/gtest.h>

using vrx::IniText;

TEST(IniText, ValuesRoundTripByteForByte) {
    // Masked passwords turn '(' into a blank and '*' into a double quote.
    const std::string values[] = {" pass\"", "\"", "  ", "\"quoted\"", "a=b=c", "", "\t x \t"};
    for (const auto& v : values) {
        IniText ini;
        ini.writeString("Item", "Password", v);
        // The lookup names differ in case from the written ones, so this also checks
        // case-insensitive matching.
        EXPECT_EQ(ini.getString("item", "PASSWORD", "N/A"), v) << "value [" << v << "]";
        // Parsing the serialized text again checks the stored format, not only the in-memory
        // entry.
        IniText reread(ini.text());
        EXPECT_EQ(reread.getString("Item", "password", "N/A"), v);
    }
}

TEST(IniText, NewFileIsWrittenWithCrLfAndNoBom) {
    IniText ini;
    ini.writeString("Info", "User Name", "alice");
    ini.writeString("Info", "Hint", "h");
    ini.writeString("Other", "K", "v");
    // Sections appear in the order of their first write and keys in write order. Each line ends in
    // CR LF, and nothing comes before the first section.
    EXPECT_EQ(ini.text(), "[Info]\r\nUser Name=alice\r\nHint=h\r\n[Other]\r\nK=v\r\n");
}

TEST(IniText, WriteReplacesInPlaceAndKeepsOtherLines) {
    IniText ini("; comment\r\n[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
    ini.writeString("a", "X", "10");
    ini.writeString("A", "w", "4");
    ini.writeString("b", "z", "");
    // The comment, y and the blank line before [B] stay. x changes in place, and w goes after the
    // last key of [A] but before the blank line. An empty value still leaves "z=".
    EXPECT_EQ(ini.text(), "; comment\r\n[A]\r\nx=10\r\ny=2\r\nw=4\r\n\r\n[B]\r\nz=\r\n");
    EXPECT_TRUE(ini.deleteKey("A", "Y"));
    EXPECT_FALSE(ini.deleteKey("A", "missing"));
    // Names come back as first written (lower-case x) in file order, without the deleted y.
    EXPECT_EQ(ini.keys("a"), (std::vector<std::string>{"x", "w"}));
}

TEST(IniText, StopsAtFirstZeroByteAndCutsToMaxLength) {
    // The length argument keeps the four trailing zero bytes, which a plain literal conversion
    // would drop.
    const std::string record("[Item]\r\nUser Name=bob\r\nComments=abcdef\r\n\0\0\0\0", 40);
    IniText ini(record);
    EXPECT_EQ(ini.getString("Item", "User Name", "N/A"), "bob");
    // The fourth argument caps the length: "abcdef" with 3 yields "abc".
    EXPECT_EQ(ini.getString("Item", "Comments", "N/A", 3), "abc");
    EXPECT_EQ(ini.getString("Item", "Time", "N/A"), "N/A");
    // A missing section also gives the default.
    EXPECT_EQ(ini.getString("Nope", "Time", ""), "");
}

TEST(IniText, ReadsIntegersLikeThePrivateProfile) {
    // Leading blanks are skipped, digits are read up to the first non-digit, and an optional sign
    // is honoured. No digits gives 0, and overflow clamps to 2147483647.
    struct Case {
        const char* value;
        int expected;
    } cases[] = {{"42", 42},
                 {"  7xyz", 7},
                 {"-3", -3},
                 {"+5", 5},
                 {"abc", 0},
                 {"", 0},
                 {"99999999999", 2147483647}};
    for (const auto& c : cases) {
        IniText ini;
        ini.writeString("S", "N", c.value);
        EXPECT_EQ(ini.getInt("S", "N", 9), c.expected) << c.value;
    }
    // Only a missing key yields the default 9; a present but non-numeric value yields 0.
    EXPECT_EQ(IniText().getInt("S", "N", 9), 9);
}

TEST(IniText, ReadsLfOnlyAndUnterminatedText) {
    IniText ini("[S]\nk=v\n[T]\nlast=x");
    EXPECT_EQ(ini.getString("S", "k", ""), "v");
    // The new key must not join onto "last=x", which had no line end, so both read back
    // separately.
    ini.writeString("T", "more", "y");
    EXPECT_EQ(ini.getString("T", "last", ""), "x");
    EXPECT_EQ(ini.getString("T", "more", ""), "y");
}

TEST(IniFile, ReadsFreshEachCallAndCreatesTheFile) {
    const auto dir = std::filesystem::temp_directory_path() / "vrx-inifile-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // a and b are separate objects on one file, so b reading a's write shows that nothing is
    // cached between calls.
    vrx::IniFile a(dir / "setting.set");
    vrx::IniFile b(dir / "setting.set");
    // The file does not exist yet; the read returns the default instead of failing.
    EXPECT_EQ(a.getString("Option", "LoadFile", "1"), "1");
    ASSERT_TRUE(a.writeString("Option", "LoadFile", "0"));
    EXPECT_EQ(b.getString("option", "loadfile", "1"), "0");
    ASSERT_TRUE(b.writeInt("Login", "Fail User Login", 3));
    EXPECT_EQ(a.getInt("Login", "Fail User Login", 0), 3);
    // No temporary files left behind by the atomic writes.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++files;
    // The single entry is setting.set itself.
    EXPECT_EQ(files, 1);
    std::filesystem::remove_all(dir);
}
