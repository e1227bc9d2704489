// A save onto a full file system must fail visibly, keep the previous file byte for byte and
// leave nothing beside it; the change stays in the Workspace and the next save writes it.
#include "TempDir.h"
#include "crypto/RecordCipher.h"
#include "store/ArchiveReader.h"
#include "store/PasswordFile.h"
#include "store/Workspace.h"

#include <gtest/gtest.h>
#include <random>
#include <sys/mount.h>

namespace fs = std::filesystem;
using namespace vrx::store;
using vrx::crypto::RecordCipher;
using vrx::test::readFile;
using vrx::test::TempDir;
using vrx::test::writeFile;

namespace {

// A small tmpfs of its own, unmounted at the end; not available without the right to mount.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const fs::path& at) : at_(at) {
        fs::create_directories(at_);
        mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=512k") == 0;
    }
    ~SmallFileSystem() {
        if (mounted_)
            ::umount2(at_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }

private:
    fs::path at_;
    bool mounted_ = false;
};

// Fills the file system until `leave` bytes or less are free.
void fill(const fs::path& file, std::size_t leave) {
    const auto space = fs::space(file.parent_path());
    const auto size = space.available > leave ? space.available - leave : 0;
    FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const std::string block(4096, 'f');
    for (std::size_t done = 0; done < size; done += block.size())
        if (std::fwrite(block.data(), 1, std::min(block.size(), size - done), f) == 0)
            break;
    std::fclose(f);
}

} // namespace

TEST(SaveFullDisk, FailedSaveKeepsTheFileAndTheNextSaveWritesTheChange) {
    TempDir tmp;
    SmallFileSystem small(tmp / "small");
    if (!small.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    RecordCipher cipher;
    Workspace ws{tmp / "run"};
    PasswordFile pf{ws, cipher};
    const std::string record = cipher.encrypt("[Info]\r\nUserName=anna\r\nPassword=ijk\r\n");
    ASSERT_TRUE(pf.CreatePasswordFile("anna", record, tmp / "small" / "Data").ok());
    const fs::path path = pf.currentPath();

    std::mt19937 rng{7};
    std::string item(64 * 1024, '\0');
    for (auto& c : item)
        c = static_cast<char>(rng());

    // No room at all, and room that runs out part-way through the file.
    for (const std::size_t leave : {std::size_t{0}, std::size_t{16 * 1024}}) {
        SCOPED_TRACE("free bytes left: " + std::to_string(leave));
        writeFile(ws.root() / "Mail.itm", item);
        const std::string before = readFile(path);
        fill(tmp / "small" / "filler", leave);

        const auto r = pf.SavePasswordFile();
        EXPECT_EQ(r.status, StoreResult::Status::Failed);
        EXPECT_FALSE(r.message.empty());
        EXPECT_EQ(readFile(path), before);
        for (const auto& e : fs::directory_iterator(path.parent_path()))
            EXPECT_EQ(e.path().filename(), "anna.vrx") << "left behind: " << e.path();
        EXPECT_EQ(readFile(ws.root() / "Mail.itm"), item);

        fs::remove(tmp / "small" / "filler");
        const auto again = pf.SavePasswordFile();
        ASSERT_TRUE(again.ok()) << again.message;
        bool found = false;
        for (const auto& e : readArchive(readFile(path)))
            found |= e.name == "Mail.itm" && e.data == item;
        EXPECT_TRUE(found) << "the next save lacks the change";
        item[0] = static_cast<char>(item[0] + 1);
    }
}
