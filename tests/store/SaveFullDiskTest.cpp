// A save that hits a write error (a full file system, the file-size limit) must fail visibly,
// keep the previous file byte for byte and leave nothing beside it; the change stays in the
// Workspace and the next save writes it.
#include "TempDir.h"
#include "crypto/RecordCipher.h"
#include "store/ArchiveReader.h"
#include "store/PasswordFile.h"
#include "store/Workspace.h"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sys/mount.h>
#include <sys/resource.h>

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

// Lowers this process's file-size limit; writes past it fail with EFBIG instead of raising
// SIGXFSZ. Both come back at the end.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = old_;
        lowered.rlim_cur = bytes;
        set_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    bool set() const { return set_; }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
    bool set_ = false;
};

std::string randomBytes(std::size_t size) {
    std::mt19937 rng{7};
    std::string bytes(size, '\0');
    for (auto& c : bytes)
        c = static_cast<char>(rng());
    return bytes;
}

// A new item in the Workspace, a save that fails while `failing` is alive, then a good save.
void failedSaveThenGoodSave(PasswordFile& pf, const Workspace& ws, const std::string& item,
                            const std::function<std::shared_ptr<void>()>& failing) {
    const fs::path path = pf.currentPath();
    writeFile(ws.root() / "Mail.itm", item);
    const std::string before = readFile(path);
    {
        const auto trouble = failing();
        const auto r = pf.SavePasswordFile();
        EXPECT_EQ(r.status, Result::Status::Failed);
        EXPECT_FALSE(r.message.empty());
    }
    EXPECT_EQ(readFile(path), before);
    for (const auto& e : fs::directory_iterator(path.parent_path()))
        if (e.path() != writersLockOf(path)) {
            EXPECT_EQ(e.path().filename(), "anna.vrx") << "left behind: " << e.path();
        }
    EXPECT_EQ(readFile(ws.root() / "Mail.itm"), item);

    const auto again = pf.SavePasswordFile();
    ASSERT_TRUE(again.ok()) << again.message;
    bool found = false;
    for (const auto& e : readArchive(readFile(path)))
        found |= e.name == "Mail.itm" && e.data == item;
    EXPECT_TRUE(found) << "the next save lacks the change";
}

const std::string kOwnerRecord = "[Info]\r\nUserName=anna\r\nPassword=ijk\r\n";

} // namespace

TEST(SaveFullDisk, FailedSaveKeepsTheFileAndTheNextSaveWritesTheChange) {
    TempDir tmp;
    SmallFileSystem small(tmp / "small");
    if (!small.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    RecordCipher cipher;
    Workspace ws{tmp / "run"};
    PasswordFile pf{ws, cipher};
    ASSERT_TRUE(
        pf.CreatePasswordFile("anna", cipher.encrypt(kOwnerRecord), tmp / "small" / "Data").ok());
    std::string item = randomBytes(64 * 1024);

    // No room at all, and room that runs out part-way through the file.
    for (const std::size_t leave : {std::size_t{0}, std::size_t{16 * 1024}}) {
        SCOPED_TRACE("free bytes left: " + std::to_string(leave));
        const fs::path filler = tmp / "small" / "filler";
        failedSaveThenGoodSave(pf, ws, item, [&]() -> std::shared_ptr<void> {
            fill(filler, leave);
            return std::shared_ptr<void>(nullptr, [filler](void*) { fs::remove(filler); });
        });
        item[0] = static_cast<char>(item[0] + 1);
    }
}

// Needs no privileges, so it runs everywhere: the limit stops the new file part-way.
TEST(SaveFullDisk, FileSizeLimitPartWayKeepsTheFileAndTheNextSaveWritesTheChange) {
    TempDir tmp;
    RecordCipher cipher;
    Workspace ws{tmp / "run"};
    PasswordFile pf{ws, cipher};
    ASSERT_TRUE(pf.CreatePasswordFile("anna", cipher.encrypt(kOwnerRecord), tmp / "Data").ok());
    ASSERT_LT(fs::file_size(pf.currentPath()), 16u * 1024);
    failedSaveThenGoodSave(pf, ws, randomBytes(64 * 1024), [] {
        auto limit = std::make_shared<FileSizeLimit>(16 * 1024);
        EXPECT_TRUE(limit->set());
        return std::shared_ptr<void>(limit);
    });
}
