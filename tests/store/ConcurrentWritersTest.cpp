// Two programs on one password file: each is a PasswordFile with a Workspace of its own, as
// the desktop program and a command-line run are.
#include "TempDir.h"
#include "crypto/RecordCipher.h"
#include "store/ItemFile.h"
#include "store/PasswordFile.h"
#include "store/TreeScan.h"
#include "store/Workspace.h"

#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace vrx::store;
using vrx::crypto::RecordCipher;
using vrx::test::readFile;
using vrx::test::TempDir;
using vrx::test::writeFile;

namespace {

// ws is declared before pf and is therefore built first, which matters because pf is constructed
// from ws.
struct Session {
    Session(const fs::path& dir, RecordCipher& cipher) : ws(dir), pf(ws, cipher) {}
    Workspace ws;
    PasswordFile pf;
};

class ConcurrentWriters : public ::testing::Test {
protected:
    TempDir tmp;
    RecordCipher cipher;
    fs::path file;
    int sessions = 0;

    // A throwaway session creates the file, records its path and saves one item, Web/Mail. Each
    // test starts from this shared on-disk base.
    void SetUp() override {
        Session maker(tmp / "maker", cipher);
        const auto r = maker.pf.CreatePasswordFile(
            "anna", cipher.encrypt("[Info]\r\nUserName=anna\r\nPassword=ijk\r\n"), tmp / "Data");
        ASSERT_TRUE(r.ok()) << r.message;
        file = maker.pf.currentPath();
        writeItem(maker, "Web", "Mail", "mail-0");
        ASSERT_TRUE(maker.pf.SavePasswordFile().ok());
    }

    // Each session gets a Workspace directory of its own (s1, s2, …). The staged-login callback
    // accepts every login, and afterLogin runs inside the open, before it finishes.
    std::unique_ptr<Session> open(const fs::path& path, const AfterLoginCallback& afterLogin = {}) {
        auto s = std::make_unique<Session>(tmp / ("s" + std::to_string(++sessions)), cipher);
        const auto r = s->pf.OpenPasswordFile(
            path, [](const StagedLogin&) { return true; }, afterLogin);
        EXPECT_TRUE(r.ok()) << r.message;
        return s;
    }

    // An empty group writes into the Workspace root. Only title, user name and password are filled
    // in.
    void writeItem(Session& s, const std::string& group, const std::string& title,
                   const std::string& password) {
        const auto dir = group.empty() ? s.ws.root() : s.ws.root() / group;
        fs::create_directories(dir);
        WriteItem(cipher, dir, {title, "u", password, "", "", ""});
    }

    // The items of the file on disk as "Group/Title=password", as a fresh reader sees them.
    std::string onDisk() {
        auto s = open(file);
        return items(*s);
    }

    // Walks every .itm file under the root and records it as "relative path without
    // extension=password (title);".
    std::string items(Session& s) {
        std::string out;
        for (auto it = fs::recursive_directory_iterator(s.ws.root());
             it != fs::recursive_directory_iterator(); ++it)
            if (it->path().extension() == ".itm") {
                const auto f = ReadItem(cipher, it->path());
                out += fs::relative(it->path(), s.ws.root()).replace_extension().string() + "=" +
                       f.password + " (" + f.title + ");";
            }
        // Sorted so that the expected strings do not depend on the order of the directory walk.
        return out.empty() ? out : sorted(out);
    }

    // Splits the text on ';', sorts the pieces and joins them again, each piece ending in ';'.
    static std::string sorted(const std::string& joined) {
        std::vector<std::string> parts;
        std::size_t pos = 0;
        for (auto semi = joined.find(';'); semi != std::string::npos;
             pos = semi + 1, semi = joined.find(';', pos))
            parts.push_back(joined.substr(pos, semi - pos));
        std::sort(parts.begin(), parts.end());
        std::string out;
        for (const auto& p : parts)
            out += p + ";";
        return out;
    }
};

TEST_F(ConcurrentWriters, ChangesOfBothWritersSurviveEitherOrderOfSaves) {
    auto desktop = open(file);
    auto cli = open(file);
    writeItem(*cli, "", "FromCli", "c");
    const auto cliSaved = cli->pf.SavePasswordFile();
    ASSERT_TRUE(cliSaved.ok()) << cliSaved.message;
    EXPECT_EQ(cliSaved.notice, ""); // the desktop program's open wrote nothing new since

    // The cli save has changed the file since the desktop session opened it.
    EXPECT_TRUE(desktop->pf.changedOnDisk());
    writeItem(*desktop, "Web", "FromDesktop", "d");
    const auto saved = desktop->pf.SavePasswordFile();
    ASSERT_TRUE(saved.ok()) << saved.message;
    // The desktop save merges in what the cli added and reports it in the notice.
    EXPECT_NE(saved.notice.find("added FromCli"), std::string::npos) << saved.notice;
    EXPECT_FALSE(desktop->pf.changedOnDisk());
    // The merge is in the desktop program's Workspace too, so its tree can show it.
    EXPECT_TRUE(fs::exists(desktop->ws.root() / "FromCli.itm"));

    // The cli now removes Web/Mail and saves. The result must keep both added items and drop Mail,
    // whichever session saved first.
    fs::remove(cli->ws.root() / "Web/Mail.itm");
    ASSERT_TRUE(cli->pf.SavePasswordFile().ok());
    EXPECT_EQ(onDisk(), "FromCli=c (FromCli);Web/FromDesktop=d (FromDesktop);");
}

TEST_F(ConcurrentWriters, AnItemChangedOnBothSidesIsKeptTwice) {
    auto desktop = open(file);
    auto cli = open(file);
    writeItem(*cli, "Web", "Mail", "cli-version");
    ASSERT_TRUE(cli->pf.SavePasswordFile().ok());
    // Both sessions changed Web/Mail. The saving side keeps the name, and the other side's version
    // is stored under a " (changed elsewhere)" title.
    writeItem(*desktop, "Web", "Mail", "desktop-version");
    const auto saved = desktop->pf.SavePasswordFile();
    ASSERT_TRUE(saved.ok()) << saved.message;
    EXPECT_NE(saved.notice.find("Web/Mail was changed here and elsewhere; the other version is "
                                "kept as Web/Mail (changed elsewhere)"),
              std::string::npos)
        << saved.notice;
    EXPECT_EQ(onDisk(), "Web/Mail (changed elsewhere)=cli-version (Mail (changed elsewhere));"
                        "Web/Mail=desktop-version (Mail);");
}

TEST_F(ConcurrentWriters, AChangeMadeWhileTheOpenWaitsForThePasswordIsKept) {
    // The open ends by saving the log-in stamp; the other writer saved in between.
    auto desktop = open(file, [&] {
        auto cli = open(file);
        writeItem(*cli, "", "DuringLogin", "x");
        ASSERT_TRUE(cli->pf.SavePasswordFile().ok());
    });
    // The item written during the open appears both in the desktop Workspace and in the file
    // itself.
    EXPECT_EQ(items(*desktop), "DuringLogin=x (DuringLogin);Web/Mail=mail-0 (Mail);");
    EXPECT_EQ(onDisk(), "DuringLogin=x (DuringLogin);Web/Mail=mail-0 (Mail);");
}

TEST_F(ConcurrentWriters, RefreshTakesChangesInWithoutWritingTheFile) {
    auto desktop = open(file);
    EXPECT_FALSE(desktop->pf.changedOnDisk());
    auto cli = open(file);
    fs::remove_all(cli->ws.root() / "Web");
    writeItem(*cli, "Bank", "Home", "h");
    ASSERT_TRUE(cli->pf.SavePasswordFile().ok());
    // Captures the file's bytes so the test can show that the refresh does not write to the file.
    const auto before = readFile(file);

    ASSERT_TRUE(desktop->pf.changedOnDisk());
    const auto r = desktop->pf.refreshFromDisk();
    ASSERT_TRUE(r.ok()) << r.message;
    // The refresh reports what it took in, here the group removed by the other writer.
    EXPECT_NE(r.notice.find("removed Web/Mail"), std::string::npos) << r.notice;
    EXPECT_EQ(readFile(file), before);
    EXPECT_FALSE(desktop->pf.changedOnDisk());
    EXPECT_FALSE(fs::exists(desktop->ws.root() / "Web")) << "an emptied group stays behind";
    EXPECT_EQ(items(*desktop), "Bank/Home=h (Home);");
}

TEST_F(ConcurrentWriters, AWriterWaitsForTheLockOfAnother) {
    auto holder = open(file);
    auto other = open(file);
    ASSERT_TRUE(holder->pf.holdLock(file).ok());
    // A 50 ms wait is enough to prove refusal. The message must name the locked file.
    const auto refused = other->pf.holdLock(file, std::chrono::milliseconds(50));
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.message.find(file.string()), std::string::npos) << refused.message;
    // The holder's own saves go through under the lock it holds.
    ASSERT_TRUE(holder->pf.SavePasswordFile().ok());
    holder->pf.releaseLock();
    // Once the holder releases the lock, another session can take it within the same short wait.
    EXPECT_TRUE(other->pf.holdLock(file, std::chrono::milliseconds(50)).ok());
}

TEST_F(ConcurrentWriters, AFileReplacedByAnUnreadableOneIsNeitherOverwrittenNorMergedInto) {
    auto desktop = open(file);
    // Replaces the file with content that cannot be read as an archive.
    writeFile(file, "VRX but no archive at all");
    writeItem(*desktop, "", "Mine", "m");
    const auto r = desktop->pf.SavePasswordFile();
    EXPECT_FALSE(r.ok());
    // The save must fail without touching the foreign file, and the local item must stay in the
    // Workspace.
    EXPECT_NE(r.message.find("cannot read"), std::string::npos) << r.message;
    EXPECT_EQ(readFile(file), "VRX but no archive at all");
    EXPECT_TRUE(fs::exists(desktop->ws.root() / "Mine.itm"));
}

TEST_F(ConcurrentWriters, SaveThroughASymlinkReplacesTheTargetAndKeepsLinkAndMode) {
    fs::create_directories(tmp / "home");
    const auto link = tmp / "home/v.vrx";
    // A relative link, so the test can check that its text survives a save byte for byte.
    fs::create_symlink("../Data/anna.vrx", link);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    // Opened through the link, so the save has to resolve it and write to the target.
    auto s = open(link);
    writeItem(*s, "", "Linked", "l");
    const auto r = s->pf.SavePasswordFile();
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "../Data/anna.vrx");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The target keeps its 0640 permissions after being replaced.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(onDisk(), "Linked=l (Linked);Web/Mail=mail-0 (Mail);");
    // Only the link may remain in the link's directory, which shows no temporary file was left
    // there.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp / "home"), fs::directory_iterator()), 1)
        << "the temporary file belongs beside the target";
}

TEST_F(ConcurrentWriters, SavingAHardLinkedFileSaysSo) {
    auto s = open(file);
    const auto second = tmp / "second-name.vrx";
    // A second name for the same file. After the save it still holds the old bytes, so the save
    // replaced the file rather than writing into it.
    fs::create_hard_link(file, second);
    const auto old = readFile(file);
    writeItem(*s, "", "New", "n");
    const auto r = s->pf.SavePasswordFile();
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_NE(r.notice.find("hard links"), std::string::npos) << r.notice;
    EXPECT_EQ(readFile(second), old);
}

} // namespace
