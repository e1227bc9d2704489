/*
 * Tests that WriteItem stores an item as a single encrypted .itm file named after its title and
 * returns the time stamp it wrote. It also tests that ReadItem recovers the fields, caps their
 * lengths and fills missing keys with placeholders that differ between the default and editor
 * options. Titles that cannot serve as file names are refused before anything reaches the disk.
 */
#include "store/ItemFile.h"
#include "TempDir.h"
#include "crypto/RecordCipher.h"
#include "store/MaskPassword.h"
#include "store/StoreError.h"

#include <gtest/gtest.h>
#include <regex>

namespace fs = std::filesystem;
using namespace vrx::store;
using vrx::crypto::RecordCipher;
using vrx::test::readFile;
using vrx::test::TempDir;
using vrx::test::writeFile;

namespace {

TEST(ItemFile, WritesTheSixKeysInOrderWithoutAPlainCompanion) {
    TempDir t;
    RecordCipher cipher;
    const ItemFields in{"a.b", "anna", "(pass* w", "<UserName><TAB><Password><Enter>", "note", ""};
    // The returned string is the same text written under the Time key, so later checks compare
    // against it rather than against the clock.
    const std::string time = WriteItem(cipher, t.path(), in);
    EXPECT_TRUE(std::regex_match(
        time,
        std::regex(
            R"(\d\d:\d\d:\d\d , (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \d\d \d{4})")))
        << time;

    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(t.path()))
        files.push_back(e.path().filename().string());
    // Only the encrypted file exists; no plain-text copy of the item is left beside it.
    EXPECT_EQ(files, std::vector<std::string>{"a.b.itm"});

    // The decrypted text has its keys in a fixed order with CRLF line ends, and the password
    // appears only in its MaskPassword form; ReadItem below still returns it unmasked.
    EXPECT_EQ(cipher.decrypt(readFile(t / "a.b.itm"), "a.b.itm").c_str(),
              "[Item]\r\nItem Title=a.b\r\nUser Name=anna\r\nPassword=" + MaskPassword("(pass* w") +
                  "\r\nAuto Fill=<UserName><TAB><Password><Enter>\r\nComments=note\r\nTime=" +
                  time + "\r\n");

    const ItemFields out = ReadItem(cipher, t / "a.b.itm");
    EXPECT_EQ(out.title, "a.b");
    EXPECT_EQ(out.password, "(pass* w");
    EXPECT_EQ(out.autoFill, in.autoFill);
    EXPECT_EQ(out.time, time);
}

TEST(ItemFile, ReadersGiveTheirDefaultsAndLengths) {
    TempDir t;
    RecordCipher cipher;
    const std::string longText(1200, 'x');
    writeFile(t / "sparse.itm",
              cipher.encrypt(
                  "[ITEM]\r\nuser name=bob\r\nPASSWORD=" + MaskPassword(std::string(600, 'p')) +
                  "\r\nauto fill=" + longText + "\r\ncomments=" + longText + "\r\n"));
    // With the default reader, key and section names match whatever their case, 600 masked
    // characters come back as 511, and auto fill and comments are cut to 127 and 999.
    const auto viewer = ReadItem(cipher, t / "sparse.itm");
    EXPECT_EQ(viewer.userName, "bob");
    EXPECT_EQ(viewer.password, std::string(511, 'p'));
    EXPECT_EQ(viewer.autoFill.size(), 127u);
    EXPECT_EQ(viewer.comments.size(), 999u);
    EXPECT_EQ(viewer.title, "N/A");
    EXPECT_EQ(viewer.time, "N/A");

    // Editor options raise the auto-fill cap to 999 and give empty strings instead of "N/A" for
    // missing keys, including a missing password.
    const auto editor = ReadItem(cipher, t / "sparse.itm", ItemReadOptions::editor());
    EXPECT_EQ(editor.autoFill.size(), 999u);
    EXPECT_EQ(editor.title, "");
    EXPECT_EQ(editor.time, "");

    writeFile(t / "nopass.itm", cipher.encrypt("[Item]\r\nUser Name=x\r\n"));
    EXPECT_EQ(ReadItem(cipher, t / "nopass.itm").password, "N/A");
    EXPECT_EQ(ReadItem(cipher, t / "nopass.itm", ItemReadOptions::editor()).password, "");
}

TEST(ItemFile, RefusesTitlesThatAreNoPortableFileName) {
    TempDir t;
    RecordCipher cipher;
    for (const std::string title : {"../up", "a/b", "what?", "dot."})
        EXPECT_THROW(WriteItem(cipher, t.path(), {title, "u", "p", "", "", ""}), StoreError)
            << title;
    // No refused title leaves a file behind, and "../up" writes nothing into the parent directory.
    EXPECT_TRUE(fs::is_empty(t.path()));
    EXPECT_FALSE(fs::exists(t.path().parent_path() / "up.itm"));
}

} // namespace
