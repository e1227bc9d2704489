/*
 * Checks that a sealed password file round-trips through a second program instance, converts to
 * the legacy archive form and back, shows none of its content as readable bytes, and refuses a
 * wrong password or any flipped byte without changing anything. It also covers merging another
 * writer's save across a re-key, refusing out-of-range key settings before any login prompt,
 * sealed backups, and legacy files staying legacy. Each test builds the fixture's workspace and
 * PasswordFile on a private temporary directory. `createSealed` creates and saves the shared
 * sealed file. `openAgain` opens that file in a separate `Second` instance with its own workspace,
 * so the two trees can be compared.
 */
#include "TempDir.h"
#include "common/IniFile.h"
#include "crypto/RecordCipher.h"
#include "crypto/SealedFile.h"
#include "store/ArchiveReader.h"
#include "store/Backup.h"
#include "store/ItemFile.h"
#include "store/PasswordFile.h"
#include "store/StoreError.h"
#include "store/Workspace.h"

#include <gtest/gtest.h>
#include <map>

namespace fs = std::filesystem;
using namespace vrx::store;
using vrx::crypto::KdfParams;
using vrx::crypto::RecordCipher;
using vrx::crypto::SealKey;
using vrx::test::readFile;
using vrx::test::TempDir;
using vrx::test::writeFile;
using Status = Result::Status;

namespace {

// Cheap key settings, so that tests can try many passwords.
const KdfParams kFast{1, vrx::crypto::kMinMemlimit};

// Every file below `root` by relative path, with its bytes.
std::map<std::string, std::string> tree(const fs::path& root) {
    // Keys are generic relative paths, so the maps of two workspaces compare equal whenever they
    // hold the same files with the same bytes, wherever their roots are.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files[fs::relative(e.path(), root).generic_string()] = readFile(e.path());
    return files;
}

// Member order matters: `ws` is built from `tmp` and `pf` from `ws` and `cipher`, so each member
// must be declared after the ones it uses.
class SealedPasswordFileTest : public ::testing::Test {
protected:
    TempDir tmp;
    RecordCipher cipher;
    Workspace ws{tmp / "run"};
    PasswordFile pf{ws, cipher};

    // A sealed file of anna (password "pw", hint "cat") holding groups and items.
    fs::path createSealed() {
        // The fixture's cipher encrypts the user record before it is handed to the file; the seal
        // key is made separately from "pw".
        const std::string record = "[Info]\r\nUserName=anna\r\nPassword=xo\r\nHint=cat\r\n";
        const auto r = pf.CreatePasswordFile("anna", cipher.encrypt(record), tmp / "Data", {},
                                             SealKey::fresh("pw", kFast));
        EXPECT_TRUE(r.ok()) << r.message;
        // The two tmp.tmp files are empty regular files, so `tree` includes them and every round
        // trip must preserve them.
        fs::create_directories(ws.root() / "Bank/Mail");
        writeFile(ws.root() / "Bank/tmp.tmp", "");
        writeFile(ws.root() / "Bank/Mail/tmp.tmp", "");
        // The item fields hold quotes, parentheses and an asterisk, so the round trip also covers
        // these characters.
        WriteItem(cipher, ws.root() / "Bank/Mail",
                  {"Home", "ann", "(pass*", "<Password>", "c", ""});
        WriteItem(cipher, ws.root(), {"Top", "top", "\"q\" ", "", "", ""});
        // Only this save writes the groups and items into the sealed file; the create call alone
        // leaves them out.
        EXPECT_TRUE(pf.SavePasswordFile().ok());
        return pf.currentPath();
    }

    // Opens `path` in a second program instance, typing `password` once.
    struct Second {
        // As in the fixture, `dir`, `ws` and `pf` are declared in the order they are built from
        // each other.
        TempDir dir;
        Workspace ws{dir / "run"};
        PasswordFile pf;
        Result result;
        StagedLogin seen;
        // `pf` shares the fixture's cipher, so both instances decrypt the same records.
        Second(RecordCipher& cipher) : pf(ws, cipher) {}
    };
    std::unique_ptr<Second> openAgain(const fs::path& path, std::string_view password) {
        auto s = std::make_unique<Second>(cipher);
        // The callback stores the staged login it is shown. A sealed file is opened only if
        // `unseal` accepts `password`. An unsealed file is accepted whatever the password, which
        // is why the legacy test passes "".
        s->result = s->pf.OpenPasswordFile(path, [&](const StagedLogin& staged) {
            s->seen = staged;
            return staged.sealed ? staged.unseal(password) : true;
        });
        return s;
    }
};

TEST_F(SealedPasswordFileTest, SealedFileRoundTripsAndConvertsBothWaysByteForByte) {
    const auto path = createSealed();
    const auto before = tree(ws.root());
    const auto sealed = readFile(path);
    EXPECT_TRUE(vrx::crypto::looksSealed(sealed));

    auto second = openAgain(path, "pw");
    ASSERT_TRUE(second->result.ok()) << second->result.message;
    EXPECT_EQ(second->seen.userName, "anna");
    EXPECT_EQ(second->seen.hint, "cat");
    EXPECT_TRUE(second->pf.isSealed());
    EXPECT_EQ(second->pf.currentUser(), "anna");
    // The second instance must unpack byte for byte the same workspace that the first one saved.
    EXPECT_EQ(tree(second->ws.root()), before);
    // The open saved again: a new nonce, not the same bytes.
    EXPECT_NE(readFile(path), sealed);

    // Unsealed, the file is the legacy form of the same content; sealed again, the same.
    pf.unseal();
    // After `unseal`, this save writes the same content without a seal.
    ASSERT_TRUE(pf.SavePasswordFile().ok());
    const auto legacy = readFile(path);
    // The first 19 bytes must match the legacy signature.
    EXPECT_EQ(legacy.substr(0, 19), "VRXR8pLw2QzN5tVb7Hd");
    // Each workspace file is looked up in the legacy archive by its relative path and must have
    // the same bytes; the count check rules out extra entries.
    auto entries = vrx::test::archiveFiles(legacy);
    for (const auto& [name, bytes] : before)
        EXPECT_EQ(entries[name], bytes) << name;
    EXPECT_EQ(entries.size(), before.size());

    // Sealing again under a fresh key and reopening must give back the original tree.
    pf.sealWith(SealKey::fresh("pw", kFast));
    ASSERT_TRUE(pf.SavePasswordFile().ok());
    auto third = openAgain(path, "pw");
    ASSERT_TRUE(third->result.ok()) << third->result.message;
    EXPECT_EQ(tree(third->ws.root()), before);
}

TEST_F(SealedPasswordFileTest, SealedFileHoldsNoReadableRecord) {
    const auto path = createSealed();
    const auto bytes = readFile(path);
    // The archive reader finds nothing, and nothing of the archive or the records shows.
    EXPECT_THROW(readArchive(bytes), StoreError);
    // None of the archive signatures, the legacy prefix, the user file name or a group name may
    // occur anywhere in the sealed bytes.
    for (const std::string needle : {"PK\3\4", "PK\1\2", "PK\5\6", "VRX", "user.usr", "Bank"})
        EXPECT_EQ(bytes.find(needle), std::string::npos) << needle;
    // The ciphertext looks random: a chi-square test of its byte counts (255 degrees of
    // freedom; 400 is far beyond chance, and legacy bytes score in the thousands).
    const auto score = [](std::string_view s) {
        // Counts each byte value. The sum compares each count with the mean, n/256: for 2560 bytes
        // the expected count is 10, so a value seen 14 times adds 16/10 = 1.6.
        std::array<double, 256> counts{};
        for (const unsigned char c : s)
            counts[c] += 1;
        const double expected = static_cast<double>(s.size()) / 256;
        double chi = 0;
        for (const double n : counts)
            chi += (n - expected) * (n - expected) / expected;
        return chi;
    };
    // Only the bytes after the sealed header are scored; the header itself is not random.
    const auto cipherText = bytes.substr(vrx::crypto::readSealedHeader(bytes).size);
    EXPECT_LT(score(cipherText), 400) << cipherText.size() << " bytes";
    pf.unseal();
    ASSERT_TRUE(pf.SavePasswordFile().ok());
    // The same content in legacy form must score high, showing that the test can tell the two
    // forms apart.
    EXPECT_GT(score(readFile(path)), 1000);
}

TEST_F(SealedPasswordFileTest, WrongPasswordOrAnyChangedByteIsRefusedAndChangesNothing) {
    const auto path = createSealed();
    const auto bytes = readFile(path);
    const auto openBefore = tree(ws.root());

    auto wrong = openAgain(path, "pW");
    // The callback returns false when `unseal` rejects "pW", and the open ends as Cancelled rather
    // than Damaged.
    EXPECT_EQ(wrong->result.status, Status::Cancelled);
    EXPECT_FALSE(wrong->pf.isOpen());
    // A refused open must unpack nothing into the second workspace.
    EXPECT_TRUE(fs::is_empty(wrong->ws.root()));

    const auto headerSize = vrx::crypto::readSealedHeader(bytes).size;
    const fs::path copy = tmp / "copy.vrx";
    // Every byte after the magic is flipped in turn, one copy at a time; the magic bytes are left
    // alone.
    for (std::size_t i = vrx::crypto::kSealedMagic.size(); i < bytes.size(); ++i) {
        auto bad = bytes;
        bad[i] ^= 0x01;
        writeFile(copy, bad);
        // Opened over the open file: it has to stay open as it was.
        const auto r = pf.OpenPasswordFile(
            copy, [&](const StagedLogin& s) { return s.sealed && s.unseal("pw"); });
        // A flipped byte in the ciphertext must fail as a refused unseal (Cancelled). A flipped
        // header byte may instead be reported as Damaged.
        if (i >= headerSize)
            EXPECT_EQ(r.status, Status::Cancelled) << "byte " << i;
        else
            EXPECT_TRUE(r.status == Status::Cancelled || r.status == Status::Damaged)
                << "byte " << i;
        // A failed open must not rewrite the file it tried to open.
        EXPECT_EQ(readFile(copy), bad) << "byte " << i;
        // The fixture's file stays open. ASSERT ends the loop at the first byte that breaks this.
        ASSERT_EQ(pf.currentPath(), path);
    }
    // After every failed open, the open workspace, its seal and the file on disk must all be as
    // they were.
    EXPECT_EQ(tree(ws.root()), openBefore);
    EXPECT_TRUE(pf.isSealed());
    EXPECT_EQ(readFile(path), bytes);
}

// Another writer saves the sealed file meanwhile, and this program re-keys it (a password
// change) before its own save: the save still reads the other writer's file and merges it.
TEST_F(SealedPasswordFileTest, AnotherWritersSaveIsMergedAlsoAcrossAReKey) {
    const auto path = createSealed();
    auto other = openAgain(path, "pw");
    ASSERT_TRUE(other->result.ok());
    // The other instance adds "Theirs" and saves under the old password, "pw".
    WriteItem(cipher, other->ws.root(), {"Theirs", "t", "1", "", "", ""});
    ASSERT_TRUE(other->pf.SavePasswordFile().ok());

    WriteItem(cipher, ws.root(), {"Mine", "m", "2", "", "", ""});
    // This instance re-keys to "pw2" before saving. The save must still read the other writer's
    // file under "pw" and merge "Theirs" into this workspace.
    pf.sealWith(SealKey::fresh("pw2", kFast));
    const auto saved = pf.SavePasswordFile();
    ASSERT_TRUE(saved.ok()) << saved.message;
    EXPECT_TRUE(fs::exists(ws.root() / "Theirs.itm"));
    // After the save only "pw2" opens the file, and the result holds both writers' items.
    EXPECT_EQ(openAgain(path, "pw")->result.status, Status::Cancelled);
    auto after = openAgain(path, "pw2");
    ASSERT_TRUE(after->result.ok()) << after->result.message;
    EXPECT_TRUE(fs::exists(after->ws.root() / "Theirs.itm"));
    EXPECT_TRUE(fs::exists(after->ws.root() / "Mine.itm"));

    // A file sealed under a password this program never held is not merged blindly.
    auto third = openAgain(path, "pw2");
    // A third instance re-keys the file to "pw3", a password the fixture's instance never held.
    third->pf.sealWith(SealKey::fresh("pw3", kFast));
    ASSERT_TRUE(third->pf.SavePasswordFile().ok());
    WriteItem(cipher, ws.root(), {"Late", "l", "3", "", "", ""});
    // The fixture's save must fail, and its message must name another access password.
    const auto refused = pf.SavePasswordFile();
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.message.find("another access password"), std::string::npos)
        << refused.message;
}

TEST_F(SealedPasswordFileTest, KeySettingsBeyondTheLimitsAreRefusedBeforeTheLogIn) {
    auto bytes = readFile(createSealed());
    // Per the comment below, these header bytes now name a key setting far beyond the accepted
    // limits.
    bytes[16] = bytes[17] = bytes[18] = '\0';
    bytes[19] = 0x10; // 256 GiB
    writeFile(tmp / "huge.vrx", bytes);
    // `asked` records whether the login callback ran; the refusal must come before it.
    bool asked = false;
    const auto r = pf.OpenPasswordFile(tmp / "huge.vrx", [&](const StagedLogin&) {
        asked = true;
        return false;
    });
    EXPECT_FALSE(asked);
    EXPECT_EQ(r.status, Status::Damaged);
    EXPECT_NE(r.message.find("beyond what this program accepts"), std::string::npos) << r.message;
}

TEST_F(SealedPasswordFileTest, BackupsOfASealedFileAreSealed) {
    const auto path = createSealed();
    // The settings file lives in the temporary directory, so nothing outside it is touched.
    vrx::IniFile settings(tmp / "setting.set");
    ASSERT_TRUE(BackupPasswordFile(path, "anna", settings, tmp / "Backup").ok());
    ASSERT_TRUE(AutoBackupOnExit(path, "anna", settings, tmp / "Auto"));
    for (const auto& dir : {tmp / "Backup", tmp / "Auto"}) {
        // Each backup call is expected to leave one file in its directory, and the first directory
        // entry is taken as that backup.
        const auto backup = fs::directory_iterator(dir)->path();
        EXPECT_TRUE(vrx::crypto::looksSealed(readFile(backup)));
        // A backup needs the same password as the file it copies.
        EXPECT_EQ(openAgain(backup, "pW")->result.status, Status::Cancelled);
        auto restored = openAgain(backup, "pw");
        ASSERT_TRUE(restored->result.ok()) << restored->result.message;
        // Only the number of files is compared between the restored tree and the original
        // workspace.
        EXPECT_EQ(tree(restored->ws.root()).size(), tree(ws.root()).size());
    }
}

TEST_F(SealedPasswordFileTest, LegacyFileOpensSavesAndStaysLegacy) {
    const std::string record = "[Info]\r\nUserName=bob\r\nPassword=xo\r\nHint=\r\n";
    // No seal key is passed, so the file is created in legacy form.
    ASSERT_TRUE(pf.CreatePasswordFile("bob", cipher.encrypt(record), tmp / "Data").ok());
    EXPECT_FALSE(pf.isSealed());
    const auto path = pf.currentPath();
    auto again = openAgain(path, "");
    ASSERT_TRUE(again->result.ok());
    // The staged login reports no seal, so the callback accepts it without a password.
    EXPECT_FALSE(again->seen.sealed);
    EXPECT_FALSE(again->pf.isSealed());
    WriteItem(cipher, again->ws.root(), {"Top", "top", "pw", "", "", ""});
    ASSERT_TRUE(again->pf.SavePasswordFile().ok());
    // The second instance's save keeps the "VRX" legacy prefix and writes the new item into the
    // archive.
    EXPECT_EQ(readFile(path).substr(0, 3), "VRX");
    EXPECT_EQ(vrx::test::archiveFiles(readFile(path)).count("Top.itm"), 1u);
}

} // namespace
