/*
 * Tests PasswordFile, which packs a Workspace directory into a zip archive behind a fixed header
 * and unpacks it again through a log-in callback. An open checks the archive, passes the staged
 * account record to the callback, and only after acceptance inflates the items into the Workspace.
 * A refused or cancelled open leaves the current file, the Workspace and the bytes on disk
 * unchanged. A save writes the whole Workspace and keeps the previous file on any failure.
 * Hand-built archives reach layouts the program never writes, and Python's zipfile and ScanTree
 * inspect the results.
 */
#include "store/PasswordFile.h"
#include "TempDir.h"
#include "crypto/RecordCipher.h"
#include "store/ArchiveReader.h"
#include "store/ArchiveWriter.h"
#include "store/EntryCache.h"
#include "store/ItemFile.h"
#include "store/StoreError.h"
#include "store/TreeScan.h"
#include "store/Workspace.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace vrx::store;
using vrx::crypto::RecordCipher;
using vrx::test::readFile;
using vrx::test::TempDir;
using vrx::test::writeFile;
using Status = Result::Status;

namespace {

// Plain account record; tests encrypt it and store it as user.usr, the entry every open requires.
std::string userRecordPlain(const std::string& name) {
    return "[Info]\r\nUserName=" + name +
           "\r\nPassword=ijk\r\nHint=\r\nTime=09:05 , Dec 04 2026\r\n";
}

// Renders a tree as "G:" or "I:" plus the node text, children bracketed and comma-separated; a
// group Bank holding item p0 gives "G:Bank[I:p0]".
std::string dump(const TreeNode& n) {
    std::string s = (n.kind == NodeKind::Group ? "G:" : "I:") + n.text;
    if (!n.children.empty()) {
        s += "[";
        for (std::size_t i = 0; i < n.children.size(); ++i)
            s += (i ? "," : "") + dump(n.children[i]);
        s += "]";
    }
    return s;
}

// Entry names, methods and directory flags as Python's zipfile sees them, one per line.
std::string zipListing(const fs::path& file) {
    // Each output line is "name compress_type is_dir", where type 8 is deflate; 2>&1 puts any
    // Python error into the output, so a failed comparison prints it.
    const std::string cmd =
        "python3 -c 'import sys,zipfile\n"
        "for i in zipfile.ZipFile(sys.argv[1]).infolist(): print(i.filename, i.compress_type, "
        "i.is_dir())' '" +
        file.string() + "' 2>&1";
    std::string out;
    // If popen fails, the listing is empty and every comparison against it fails.
    FILE* p = popen(cmd.c_str(), "r");
    char buf[512];
    while (p && fgets(buf, sizeof buf, p))
        out += buf;
    if (p)
        pclose(p);
    return out;
}

// A password file put together entry by entry, for layouts this program never writes.
std::string craftFile(const std::vector<std::pair<std::string, std::string>>& files,
                      std::string_view header = kPasswordFileHeader) {
    // The header is written ahead of the zip data; callers pass other headers to see which ones an
    // open accepts.
    ArchiveWriter w(header);
    for (const auto& [name, data] : files) {
        ArchiveEntry e;
        e.name = name;
        e.data = data;
        // A fixed date keeps every crafted entry's time the same from run to run.
        e.dosDate = dosDateOf(1700000000);
        compressEntry(e);
        EXPECT_TRUE(w.add(e)) << name;
    }
    return w.finish();
}

// Fixture: one Workspace under tmp/run and a PasswordFile bound to it; logins counts calls of
// either callback, so a test can prove the password was never asked for.
class PasswordFileTest : public ::testing::Test {
protected:
    TempDir tmp;
    RecordCipher cipher;
    Workspace ws{tmp / "run"};
    PasswordFile pf{ws, cipher};
    int logins = 0;

    // Accepts every log-in, recording the staged user name when seenUser is given.
    LoginCallback accept(std::string* seenUser = nullptr) {
        return [this, seenUser](const StagedLogin& s) {
            ++logins;
            if (seenUser)
                *seenUser = s.userName;
            return true;
        };
    }
    LoginCallback cancel() {
        return [this](const StagedLogin&) {
            ++logins;
            return false;
        };
    }

    // Creates tmp/Data/<user>.vrx holding only the account record, makes it current and returns
    // its path.
    fs::path create(const std::string& user) {
        const auto r =
            pf.CreatePasswordFile(user, cipher.encrypt(userRecordPlain(user)), tmp / "Data");
        EXPECT_TRUE(r.ok()) << r.message;
        return pf.currentPath();
    }

    void addItem(const fs::path& dir, const std::string& title, const std::string& password) {
        fs::create_directories(dir);
        // An empty time field is passed, and WriteItem supplies the time itself.
        WriteItem(cipher, dir, {title, "user of " + title, password, "<UserName><TAB>", "c", ""});
    }
};

TEST_F(PasswordFileTest, NewFileHoldsOnlyTheAccountRecord) {
    const auto path = create("anna");
    EXPECT_EQ(path, tmp / "Data/anna.vrx");
    EXPECT_EQ(pf.currentUser(), "anna");
    // The file begins with the fixed 19-byte header, ahead of the zip data.
    EXPECT_EQ(readFile(path).substr(0, 19), "VRXR8pLw2QzN5tVb7Hd");
    // The only entry is user.usr, deflated, with no directory entries.
    EXPECT_EQ(zipListing(path), "user.usr 8 False\n");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(ws.root()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"user.usr"});
}

TEST_F(PasswordFileTest, RoundTripKeepsGroupsItemsAndOddPasswords) {
    const auto path = create("anna");
    const std::vector<std::string> passwords = {"(pass*",           "*",          "((",
                                                " lead and trail ", "\"quoted\"", "w=x;y"};
    for (std::size_t i = 0; i < passwords.size(); ++i)
        addItem(ws.root() / "Bank/Mail", "p" + std::to_string(i), passwords[i]);
    addItem(ws.root(), "a.b", "x");
    // A group named a.b beside the item a.b.itm; both must come back as separate nodes.
    fs::create_directories(ws.root() / "a.b");
    writeFile(ws.root() / "a.b/tmp.tmp", "");
    // The tmp.tmp placeholder lets an empty group travel as a file entry, since the listing must
    // show Empty/tmp.tmp and no directory entries.
    fs::create_directories(ws.root() / "Empty");
    writeFile(ws.root() / "Empty/tmp.tmp", "");
    writeFile(ws.root() / "Bank/tmp.tmp", "");
    ASSERT_TRUE(pf.SavePasswordFile().ok());

    const std::string listing = zipListing(path);
    EXPECT_NE(listing.find("Bank/Mail/p0.itm 8 False\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("Empty/tmp.tmp 8 False\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("a.b.itm 8 False\n"), std::string::npos) << listing;
    // No directory entries at all, and only forward slashes in entry names.
    EXPECT_EQ(listing.find("True"), std::string::npos) << "directory entries: " << listing;
    EXPECT_EQ(listing.find('\\'), std::string::npos);

    TempDir other;
    Workspace ws2(other / "run");
    PasswordFile pf2(ws2, cipher);
    std::string seen;
    bool stamped = false;
    // The third argument runs after the log-in is accepted. Here it rewrites user.usr with an
    // extra Stamp key, standing in for a log-in that updates the record.
    ASSERT_TRUE(
        pf2.OpenPasswordFile(path, accept(&seen),
                             [&] {
                                 stamped = true;
                                 writeFile(ws2.root() / "user.usr",
                                           cipher.encrypt(userRecordPlain("anna") + "Stamp=1\r\n"));
                             })
            .ok());
    EXPECT_EQ(seen, "anna");
    EXPECT_TRUE(stamped);
    EXPECT_EQ(pf2.currentPath(), path);
    EXPECT_EQ(
        dump(ScanTree(ws2.root())),
        "G:My Passwords: [G:a.b,I:a.b,G:Bank[G:Mail[I:p0,I:p1,I:p2,I:p3,I:p4,I:p5]],G:Empty]");
    for (std::size_t i = 0; i < passwords.size(); ++i) {
        const auto f =
            ReadItem(cipher, ws2.root() / "Bank/Mail" / ("p" + std::to_string(i) + ".itm"));
        EXPECT_EQ(f.password, passwords[i]);
        EXPECT_EQ(f.userName, "user of p" + std::to_string(i));
    }
    // The open ends with a save that carries what the log-in wrote.
    TempDir third;
    // Opening in a third Workspace shows that the stamp reached the file on disk, not just the
    // second Workspace.
    Workspace ws3(third / "run");
    PasswordFile pf3(ws3, cipher);
    ASSERT_TRUE(pf3.OpenPasswordFile(path, accept()).ok());
    EXPECT_NE(cipher.decrypt(readFile(ws3.root() / "user.usr"), "u").find("Stamp=1"),
              std::string::npos);
}

TEST_F(PasswordFileTest, NestedGroupsComeBackWhateverTheEntryOrder) {
    const auto user = cipher.encrypt(userRecordPlain("bob"));
    const auto path = tmp / "crafted.vrx";
    // Files inside a group come before that group's tmp.tmp, "Zed/" is a bare directory entry,
    // user.usr comes last, and the header differs from kPasswordFileHeader after its first three
    // letters.
    writeFile(path, craftFile({{"Bank/Mail/Home.itm", "x"},
                               {"Bank/Mail/tmp.tmp", ""},
                               {"Zed/", ""},
                               {"Bank/tmp.tmp", ""},
                               {"user.usr", user}},
                              "VRX0123456789abcdef"));
    ASSERT_TRUE(pf.OpenPasswordFile(path, accept()).ok());
    // Zed exists only as a directory entry and still comes back as an empty group.
    EXPECT_EQ(dump(ScanTree(ws.root())), "G:My Passwords: [G:Bank[G:Mail[I:Home]],G:Zed]");
}

TEST_F(PasswordFileTest, RefusedFilesStayUntouchedAndKeepTheOpenFile) {
    const auto openPath = create("anna");
    addItem(ws.root() / "Temp", "kept", "k");
    ASSERT_TRUE(pf.SavePasswordFile().ok());
    // Snapshot of the open file's tree, compared after each refused open.
    const std::string before = dump(ScanTree(ws.root()));

    const auto user = cipher.encrypt(userRecordPlain("eve"));
    const std::string good = craftFile({{"user.usr", user}, {"G/tmp.tmp", ""}});
    std::string corrupt = good;
    // The broken byte must yield Damaged, so compressed data is checked before the open reports
    // success.
    corrupt[40] ^= 0x5A; // inside user.usr's compressed data
    const struct {
        const char* what;
        std::string bytes;
        Status status;
    } cases[] = {
        {"short", "VRXR8pLw2QzN5", Status::NotPasswordFile},
        {"wrong magic", "VRY" + good.substr(3), Status::NotPasswordFile},
        {"truncated", good.substr(0, good.size() - 30), Status::Damaged},
        {"corrupted", corrupt, Status::Damaged},
        {"not a zip", std::string(kPasswordFileHeader) + std::string(200, 'z'), Status::Damaged},
        {"parent", craftFile({{"user.usr", user}, {"../x", "x"}}), Status::Damaged},
        {"absolute", craftFile({{"user.usr", user}, {"/x", "x"}}), Status::Damaged},
        {"drive", craftFile({{"user.usr", user}, {"C:\\x", "x"}}), Status::Damaged},
        {"backslash", craftFile({{"user.usr", user}, {"a\\..\\..\\x", "x"}}), Status::Damaged},
        {"inner parent", craftFile({{"user.usr", user}, {"a/../../x", "x"}}), Status::Damaged},
        {"no user.usr", craftFile({{"G/tmp.tmp", ""}}), Status::Damaged},
        {"bad signature", craftFile({{"user.usr", "not a record at all"}}), Status::Damaged},
    };
    // For every case, NotPasswordFile has an empty message while the other statuses carry one, the
    // callback never runs, the file's bytes stay as written, and the current path and tree are
    // still the open file's.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = tmp / "refused.vrx";
        writeFile(path, c.bytes);
        logins = 0;
        const auto r = pf.OpenPasswordFile(path, accept());
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.message.empty(), c.status == Status::NotPasswordFile) << r.message;
        EXPECT_EQ(logins, 0);
        EXPECT_EQ(readFile(path), c.bytes);
        EXPECT_EQ(pf.currentPath(), openPath);
        EXPECT_EQ(dump(ScanTree(ws.root())), before);
    }
    // Entries named with "..", absolute paths, drive letters or backslashes never wrote x outside
    // the Workspace.
    EXPECT_FALSE(fs::exists(tmp / "x"));
    // A path with no file gives NoFile, distinct from the statuses above.
    EXPECT_EQ(pf.OpenPasswordFile(tmp / "missing.vrx", accept()).status, Status::NoFile);
}

TEST_F(PasswordFileTest, CancelledLoginKeepsARootGroupNamedTemp) {
    const auto path = create("anna");
    addItem(ws.root() / "Temp", "inside", "p");
    writeFile(ws.root() / "Temp/tmp.tmp", "");
    ASSERT_TRUE(pf.SavePasswordFile().ok());

    const auto otherPath = tmp / "bob.vrx";
    // The other file also has a root group named Temp; cancelling must not disturb the Temp group
    // of the file still open.
    writeFile(otherPath, craftFile({{"user.usr", cipher.encrypt(userRecordPlain("bob"))},
                                    {"Temp/tmp.tmp", ""}}));
    const std::string otherBytes = readFile(otherPath);
    const auto r = pf.OpenPasswordFile(otherPath, cancel());
    EXPECT_EQ(r.status, Status::Cancelled);
    EXPECT_TRUE(r.message.empty());
    // The callback ran once; declining it returns Cancelled with an empty message.
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(readFile(otherPath), otherBytes);
    EXPECT_EQ(pf.currentPath(), path);
    EXPECT_EQ(pf.currentUser(), "anna");
    EXPECT_TRUE(fs::exists(ws.root() / "Temp/inside.itm"));
    // The kept Temp group still reaches the next save of anna's file.
    ASSERT_TRUE(pf.SavePasswordFile().ok());
    EXPECT_NE(zipListing(path).find("Temp/inside.itm"), std::string::npos);
}

TEST_F(PasswordFileTest, UndecryptableItemDoesNotBlockTheOpen) {
    const auto user = cipher.encrypt(userRecordPlain("anna"));
    const auto path = tmp / "items.vrx";
    writeFile(path, craftFile({{"user.usr", user}, {"broken.itm", "garbage bytes"}}));
    // Item bytes are only unpacked, not decrypted, at open time, so garbage still opens and shows
    // as an item.
    ASSERT_TRUE(pf.OpenPasswordFile(path, accept()).ok());
    EXPECT_EQ(dump(ScanTree(ws.root())), "G:My Passwords: [I:broken]");
    // ReadItem throws StoreError both for bytes it cannot decrypt and for a missing file.
    EXPECT_THROW(ReadItem(cipher, ws.root() / "broken.itm"), StoreError);
    EXPECT_THROW(ReadItem(cipher, ws.root() / "missing.itm"), StoreError);
}

TEST_F(PasswordFileTest, FailedSaveKeepsThePreviousFileAndTheNextSaveWritesTheChange) {
    const auto path = create("anna");
    addItem(ws.root(), "first", "1");
    ASSERT_TRUE(pf.SavePasswordFile().ok());
    const std::string saved = readFile(path);

    addItem(ws.root(), "second", "2");
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ is ignored so that a write past the 64-byte limit fails with an error instead of
    // ending the process; both settings come back before any assertion can return early.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto r = pf.SavePasswordFile();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(r.status, Status::Failed);
    EXPECT_FALSE(r.message.empty());
    EXPECT_EQ(readFile(path), saved);
    // Only anna.vrx and its writers' lock may remain: the failed save left no partial file behind.
    for (const auto& e : fs::directory_iterator(path.parent_path()))
        if (e.path() != writersLockOf(path)) {
            EXPECT_EQ(e.path().filename(), "anna.vrx") << "left behind: " << e.path();
        }

    // The change is still in the Workspace, so the next save, without the limit, writes
    // second.itm.
    ASSERT_TRUE(pf.SavePasswordFile().ok());
    EXPECT_NE(zipListing(path).find("second.itm"), std::string::npos);
}

TEST_F(PasswordFileTest, SaveWithoutAccountRecordIsRefused) {
    const auto path = create("anna");
    const std::string saved = readFile(path);
    // Without user.usr the save must fail and keep the earlier bytes.
    fs::remove(ws.root() / "user.usr");
    const auto r = pf.SavePasswordFile();
    EXPECT_EQ(r.status, Status::Failed);
    EXPECT_FALSE(r.message.empty());
    EXPECT_EQ(readFile(path), saved);
}

// A file its reader would refuse as too large is never written: it could not be opened again.
TEST_F(PasswordFileTest, SaveRefusesContentTooLargeToOpenAgain) {
    const auto path = create("anna");
    const std::string saved = readFile(path);
    const auto big = ws.root() / "big";
    std::ofstream(big).close();
    fs::resize_file(big, kMaxUnpackedTotal); // with user.usr, a few bytes too many
    const auto r = pf.SavePasswordFile();
    EXPECT_EQ(r.status, Status::Failed);
    // The message names the same 64 MB limit that an open enforces.
    EXPECT_NE(r.message.find("more than the 64 MB a password file may hold"), std::string::npos)
        << r.message;
    EXPECT_EQ(readFile(path), saved);
    // At 1 MiB the save succeeds, and after close() the file opens again.
    fs::resize_file(big, 1 << 20);
    ASSERT_TRUE(pf.SavePasswordFile().ok());
    pf.close();
    EXPECT_TRUE(pf.OpenPasswordFile(path, accept()).ok());
}

// Returns the stored data of the named entry, or "<missing>" so that an absent entry shows in the
// failure text.
std::string savedEntry(const fs::path& file, const std::string& name) {
    for (const auto& e : readArchive(readFile(file)))
        if (e.name == name)
            return e.data;
    return "<missing>";
}

// A change must reach the file even when it keeps the size and the old modification time.
TEST_F(PasswordFileTest, ChangedFilesAreNeverTakenFromThePreviousSave) {
    const auto path = create("anna");
    const auto item = ws.root() / "same.bin";
    // Every round writes four bytes and resets the modification time to the same old value, so
    // neither size nor time reveals the change, yet each save must store the new content.
    const timespec longAgo[2] = {{1600000000, 0}, {1600000000, 0}};
    for (const std::string content : {"AAAA", "BBBB", "CCCC"}) {
        writeFile(item, content);
        ASSERT_EQ(utimensat(AT_FDCWD, item.c_str(), longAgo, 0), 0);
        ASSERT_TRUE(pf.SavePasswordFile().ok());
        EXPECT_EQ(savedEntry(path, "same.bin"), content);
    }
    // A final write with a fresh time must be saved as well.
    writeFile(item, "DDDD");
    ASSERT_TRUE(pf.SavePasswordFile().ok());
    EXPECT_EQ(savedEntry(path, "same.bin"), "DDDD");
}

// Unpacked files are rewritten within the file system's clock step (the log-in stamps the
// account record right after the open); the cache must not trust their identity then.
TEST(EntryCache, RereadsFilesWrittenRightAfterTheyWereTaken) {
    TempDir t;
    EntryCache cache;
    // Twenty rounds raise the chance that the rewrite lands within the same clock step as the
    // adopt; i % 10 keeps before and after at equal length.
    for (int i = 0; i < 20; ++i) {
        const std::string before = "old" + std::to_string(i % 10);
        const std::string after = "new" + std::to_string(i % 10);
        writeFile(t / "user.usr", before);
        ArchiveEntry e;
        e.name = "user.usr";
        e.data = before;
        compressEntry(e);
        vrx::FileId id;
        ASSERT_TRUE(vrx::fileIdOf(t / "user.usr", id));
        // The cache takes the entry together with the identity of the file it was unpacked to.
        cache.adopt({e}, {id});
        writeFile(t / "user.usr", after);
        // collect must notice the rewrite and return one entry holding the new content, not the
        // adopted one.
        const auto collected = cache.collect(t.path());
        ASSERT_EQ(collected.size(), 1u);
        ASSERT_EQ(collected[0]->data, after) << "round " << i;
    }
}

TEST_F(PasswordFileTest, TenThousandGroupsOpenWithFewDescriptors) {
    std::vector<std::pair<std::string, std::string>> files = {
        {"user.usr", cipher.encrypt(userRecordPlain("anna"))}};
    // Each group holds a subgroup, so 20,000 directories are created during the open.
    for (int i = 0; i < 10000; ++i)
        files.emplace_back("G" + std::to_string(i) + "/Sub/tmp.tmp", "");
    const auto path = tmp / "many.vrx";
    writeFile(path, craftFile(files));
    // In memory where the machine has it, as a Workspace under XDG_RUNTIME_DIR is: creating
    // 20,000 directories on a busy disk takes half a minute.
    TempDir fast(fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : tmp.path());
    Workspace ws(fast / "run");
    PasswordFile pf(ws, cipher);
    // Far fewer descriptors than groups: a descriptor kept per group runs out.
    rlimit old{};
    getrlimit(RLIMIT_NOFILE, &old);
    rlimit few = old;
    few.rlim_cur = 128;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
    const auto r = pf.OpenPasswordFile(path, accept());
    // The limit comes back before the result is asserted, so a failure cannot leave it lowered.
    setrlimit(RLIMIT_NOFILE, &old);
    ASSERT_TRUE(r.ok()) << r.message;
    // All 10,000 groups arrive under the root, down to the last subgroup's placeholder.
    EXPECT_EQ(ScanTree(ws.root()).children.size(), 10000u);
    EXPECT_TRUE(fs::exists(ws.root() / "G9999/Sub/tmp.tmp"));
}

} // namespace

namespace {

// Item entries are inflated only once the owner signed in, and a file whose entries would
// take more than the limit unpacked is refused before the password is even asked for.
TEST_F(PasswordFileTest, EntriesAreInflatedOnlyAfterTheLogInAndWithinTheLimit) {
    ArchiveWriter w(kPasswordFileHeader);
    for (auto [name, data] : std::vector<std::pair<std::string, std::string>>{
             {"user.usr", cipher.encrypt(userRecordPlain("anna"))}, {"Bad.itm", "x"}}) {
        ArchiveEntry e;
        e.name = name;
        e.data = data;
        e.dosDate = dosDateOf(1700000000);
        compressEntry(e);
        if (name == "Bad.itm")
            e.crc ^= 1;
        ASSERT_TRUE(w.add(e));
    }
    const auto bad = tmp / "bad.vrx";
    writeFile(bad, w.finish());
    // Cancelled rather than Damaged: the bad CRC goes unnoticed because items are not inflated
    // before the log-in.
    EXPECT_EQ(pf.OpenPasswordFile(bad, cancel()).status, Status::Cancelled);
    const auto opened = pf.OpenPasswordFile(bad, accept());
    // Once the log-in is accepted, inflation fails and the message names the entry.
    EXPECT_EQ(opened.status, Status::Damaged);
    EXPECT_NE(opened.message.find("Bad.itm"), std::string::npos) << opened.message;

    // Three honest entries of 30 MB of zeros: some 90 KB on disk.
    const std::string zeros(30u << 20, '\0');
    std::vector<std::pair<std::string, std::string>> files = {
        {"user.usr", cipher.encrypt(userRecordPlain("anna"))}};
    for (int i = 0; i < 3; ++i)
        files.emplace_back("Zeros" + std::to_string(i) + ".itm", zeros);
    const auto bomb = tmp / "zeros.vrx";
    // Three 30 MB entries unpack to 90 MB, above the 64 MB limit.
    writeFile(bomb, craftFile(files));
    logins = 0;
    const auto r = pf.OpenPasswordFile(bomb, accept());
    EXPECT_EQ(r.status, Status::Damaged);
    // The size check runs on the archive alone, before the callback is asked.
    EXPECT_EQ(logins, 0) << "the password was asked for";
    EXPECT_NE(r.message.find("more than 64 MB"), std::string::npos) << r.message;
}

} // namespace
