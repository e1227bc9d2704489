/*
 * Exercises the program's file layer in a fresh temporary directory per test: UTF-8 names, writers
 * that replace existing files, directory handles with file identities, and owner-only directories.
 * The fixture creates the directory in SetUp and removes it in TearDown. Its children helper lists
 * the directory through DirHandle, so tests can count what a write left behind.
 */
#include "common/FileSystem.h"
#include "common/FileUtil.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace vrx;

namespace {

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(makeUniqueDirectory(fs::temp_directory_path(), "vrx-fs-test-", dir));
    }
    void TearDown() override {
        std::error_code ec;
        // Errors are ignored so that a failed cleanup never fails the test.
        fs::remove_all(dir, ec);
    }
    std::vector<DirChild> children() const {
        std::vector<DirChild> out;
        EXPECT_TRUE(DirHandle::open(dir).list(out));
        return out;
    }
    fs::path dir;
};

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // Binary mode keeps the bytes exactly as written.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// Names are UTF-8 everywhere inside the program; the system must store exactly those
// characters (Windows' std::filesystem would read a std::string in the ANSI code page).
TEST_F(FileSystemTest, NamesOutsideAsciiKeepTheirCharacters) {
    // The names cover accented Latin, CJK with a euro sign, and an emoji, so two-, three- and
    // four-byte UTF-8 sequences all appear.
    const char* const names[] = {"Zoë.vrx", "Bänk Büro", "密码 €.itm", "emoji 🔑.txt"};
    for (const char* name : names) {
        std::string error;
        ASSERT_TRUE(writeFileAtomically(dir / pathFromUtf8(name), name, &error)) << error;
    }
    const auto listed = children();
    ASSERT_EQ(listed.size(), std::size(names));
    for (const auto& c : listed) {
        EXPECT_EQ(c.type, DirChild::Type::File);
        // Each file holds its own name, so reading it back through pathFromUtf8 proves that the
        // listed name and the stored name agree byte for byte.
        EXPECT_EQ(readAll(dir / pathFromUtf8(c.name)), c.name);
        EXPECT_EQ((dir / pathFromUtf8(c.name)).filename().string(), c.name);
    }
}

// Saving replaces the existing file in one step on every system (rename on Windows refuses
// to replace), and leaves no temporary file behind.
TEST_F(FileSystemTest, WritersReplaceAnExistingFile) {
    using Writer = bool (*)(const fs::path&, std::string_view, std::string*);
    const struct {
        const char* name;
        Writer write;
    } writers[] = {
        {"atomic", writeFileAtomically}, {"scratch", replaceFile}, {"kept", writeFileThroughLink}};
    for (const auto& w : writers) {
        const fs::path file = dir / w.name;
        std::string error;
        // The second text is shorter than the first, so any leftover bytes of the old file would
        // show up in readAll.
        ASSERT_TRUE(w.write(file, "first, and longer", &error)) << w.name << error;
        ASSERT_TRUE(w.write(file, "second", &error)) << w.name << ": " << error;
        EXPECT_EQ(readAll(file), "second") << w.name;
    }
    EXPECT_EQ(children().size(), std::size(writers)); // no temporary file left
    // A new file may not replace one.
    std::string error;
    EXPECT_FALSE(writeNewFile(dir / "atomic", "third", &error));
    EXPECT_EQ(readAll(dir / "atomic"), "second");
}

TEST_F(FileSystemTest, DirectoryHandlesReadWriteAndTellChanges) {
    const DirHandle d = DirHandle::open(dir);
    ASSERT_TRUE(d.valid());
    ASSERT_TRUE(d.makeSub("Grüppe"));
    ASSERT_TRUE(d.makeSub("Grüppe")); // there already: fine
    const DirHandle sub = d.openSub("Grüppe");
    ASSERT_TRUE(sub.valid());
    FileId written, read, again;
    // The last argument sets the modification time in seconds; FileId records it in nanoseconds,
    // as 1'000'000'000 seconds times 10^9 shows.
    ASSERT_TRUE(sub.writeFile("ïtem.itm", "bytes", 1'000'000'000, written));
    std::string bytes;
    ASSERT_TRUE(sub.readFile("ïtem.itm", bytes, read));
    EXPECT_EQ(bytes, "bytes");
    EXPECT_EQ(read, written);
    EXPECT_EQ(read.mtimeNs, 1'000'000'000LL * 1'000'000'000);
    // Rewriting with new content and a time 100 seconds later must give a different identity,
    // which fileIdOf on the path then matches.
    ASSERT_TRUE(sub.writeFile("ïtem.itm", "other bytes", 1'000'000'100, again));
    EXPECT_NE(again, written);
    FileId byPath;
    ASSERT_TRUE(fileIdOf(dir / pathFromUtf8("Grüppe") / pathFromUtf8("ïtem.itm"), byPath));
    EXPECT_EQ(byPath, again);
    // A file is no subdirectory, a directory no file.
    EXPECT_FALSE(sub.openSub("ïtem.itm").valid());
    EXPECT_FALSE(d.readFile("Grüppe", bytes, read));
    // With true as the last argument, removing a directory that still holds a file fails.
    EXPECT_FALSE(d.remove("Grüppe", true)); // not empty
    EXPECT_TRUE(sub.remove("ïtem.itm", false));
}

TEST_F(FileSystemTest, PrivateDirectoriesAreRefusedUnlessOwnDirectories) {
    const fs::path file = dir / "plain";
    std::string error;
    ASSERT_TRUE(writeNewFile(file, "x", &error)) << error;
    EXPECT_EQ(restrictToOwner(dir / "missing"), PrivacyProblem::Unusable);
    EXPECT_EQ(restrictToOwner(file), PrivacyProblem::NotDirectory);
    const fs::path mine = dir / "mine";
    ASSERT_TRUE(makePrivateDirectory(mine));
    EXPECT_FALSE(makePrivateDirectory(mine));
    // A failed second creation leaves errno at EEXIST, so callers can tell an existing directory
    // apart from other errors.
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(restrictToOwner(mine), PrivacyProblem::None);
    EXPECT_TRUE(isOwnDirectory(mine));
    EXPECT_FALSE(isOwnDirectory(file));
    EXPECT_EQ(entryTypeOf(mine), EntryType::Directory);
    EXPECT_EQ(entryTypeOf(file), EntryType::File);
    EXPECT_EQ(entryTypeOf(dir / "missing"), EntryType::Missing);
}
