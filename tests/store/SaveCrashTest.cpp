// A save killed at any moment must leave the password file as it was before or as the save
// meant to write it, and the files a killed save leaves behind must not stop the next save.
#include "TempDir.h"
#include "crypto/RecordCipher.h"
#include "store/PasswordFile.h"
#include "store/StoreError.h"
#include "store/Workspace.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace vrx::store;
using vrx::crypto::RecordCipher;
using vrx::test::archiveFiles;
using vrx::test::readFile;
using vrx::test::TempDir;
using vrx::test::writeFile;

namespace {

using Files = std::map<std::string, std::string>;

std::string randomBytes(std::mt19937& rng, std::size_t n) {
    std::string s(n, '\0');
    for (auto& c : s)
        c = static_cast<char>(rng());
    return s;
}

std::vector<fs::path> tempFilesBeside(const fs::path& file) {
    std::vector<fs::path> found;
    const std::string prefix = "." + file.filename().string() + ".tmp";
    for (const auto& e : fs::directory_iterator(file.parent_path()))
        if (e.path().filename().string().rfind(prefix, 0) == 0)
            found.push_back(e.path());
    return found;
}

class SaveCrashTest : public ::testing::Test {
protected:
    TempDir tmp;
    RecordCipher cipher;
    Workspace ws{tmp / "run"};
    PasswordFile pf{ws, cipher};
    std::mt19937 rng{std::random_device{}()};
    // Incompressible, so each save spends its time writing and the kills land mid-write.
    std::string blobA = randomBytes(rng, 96 * 1024);
    std::string blobB = randomBytes(rng, 160 * 1024);

    // The two Workspace contents the saves alternate between; B has one more group.
    void makeA() {
        fs::remove_all(ws.root() / "Bank");
        writeFile(ws.root() / "Mail.itm", blobA);
    }
    void makeB() {
        writeFile(ws.root() / "Mail.itm", blobB);
        writeFile(ws.root() / "Bank" / "tmp.tmp", "");
        writeFile(ws.root() / "Bank" / "Home.itm", blobA);
    }
};

TEST_F(SaveCrashTest, KilledSavesLeaveTheOldOrTheNewFile) {
    const std::string record = cipher.encrypt("[Info]\r\nUserName=anna\r\nPassword=ijk\r\n");
    ASSERT_TRUE(pf.CreatePasswordFile("anna", record, tmp / "Data").ok());
    const fs::path path = pf.currentPath();

    // The two contents as a save writes them, and how long a save takes here.
    makeB();
    ASSERT_TRUE(pf.SavePasswordFile().ok());
    const Files filesB = archiveFiles(readFile(path));
    makeA();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(pf.SavePasswordFile().ok());
    const auto saveTime = std::chrono::steady_clock::now() - start;
    const Files filesA = archiveFiles(readFile(path));
    ASSERT_EQ(filesA.size(), 2u);
    ASSERT_EQ(filesB.size(), 4u);
    const auto window = std::chrono::duration_cast<std::chrono::microseconds>(3 * saveTime);

    Workspace verifyWs{tmp / "verify"};
    PasswordFile verify{verifyWs, cipher};
    const auto accept = [](const StagedLogin&) { return true; };
    constexpr int kKills = 500;
    int killedMidSave = 0;
    std::size_t leftovers = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        // Each child is a fresh writer that loaded the file as the last kill left it (else
        // its saves would merge with what the previous child wrote as another writer's).
        ASSERT_TRUE(pf.OpenPasswordFile(path, accept, {}, OpenMode::CallerSaves).ok());
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Tells the parent the saves start now, so the kills spread over them and not
            // over the time the fork takes.
            (void)!write(ready[1], "r", 1);
            // Saves until killed; the bound only keeps an orphan from running forever.
            for (int i = 0; i < 100000; ++i) {
                if (i % 2)
                    makeB();
                else
                    makeA();
                (void)pf.SavePasswordFile();
            }
            _exit(0);
        }
        char r = 0;
        const bool started = read(ready[0], &r, 1) == 1;
        close(ready[0]);
        close(ready[1]);
        std::uniform_int_distribution<long> delay(0, window.count());
        if (started)
            std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(started);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";

        const std::string bytes = readFile(path);
        Files files;
        try {
            files = archiveFiles(bytes);
        } catch (const StoreError& e) {
            FAIL() << "after kill " << kill << " the file does not read: " << e.what();
        }
        ASSERT_TRUE(files == filesA || files == filesB)
            << "after kill " << kill << " the file holds neither content";
        const auto opened = verify.openPasswordBytes(bytes, {}, accept);
        ASSERT_TRUE(opened.ok()) << "after kill " << kill << ": " << opened.message;
        verify.close();
        if (const auto n = tempFilesBeside(path).size(); n > leftovers) {
            ++killedMidSave;
            leftovers = n;
        }
    }
    // Otherwise the kills all fell between saves and proved nothing.
    EXPECT_GT(killedMidSave, 0);
    std::printf("%d of %d kills left a partly written save behind\n", killedMidSave, kKills);

    // Saving again works beside whatever the killed saves left, and writes the new content.
    // Loaded afresh like each child: a writer still holding what it loaded before the last
    // child saved would rightly merge that child's change instead.
    ASSERT_TRUE(pf.OpenPasswordFile(path, accept, {}, OpenMode::CallerSaves).ok());
    makeB();
    const auto r = pf.SavePasswordFile();
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(archiveFiles(readFile(path)), filesB);
    ASSERT_TRUE(pf.OpenPasswordFile(path, accept).ok());
}

} // namespace
