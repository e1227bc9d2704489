/*
 * Checks RecordCipher against a record built directly with OpenSSL: a 32-byte signature followed
 * by the Blowfish-ECB encryption of the text, zero-padded to a multiple of 8 bytes. Decrypting
 * keeps the zero padding, and every bad record raises a CryptError whose message names the path it
 * was given. Keys are cut to 56 bytes. recordKeyFromSettings reads the key from a settings file
 * and falls back to a default when the file or value is missing.
 */
#include "crypto/RecordCipher.h"
#include "crypto/RecordKeySetting.h"

#include "CryptoTestUtil.h"

#include <gtest/gtest.h>

namespace vrx::crypto {
namespace {

using test::cryptErrorOf;
using test::readFile;
using test::toHex;
using test::writeFile;

// The record as an independent implementation writes it: SHA-256 of "BLOWFISH" + key, then
// OpenSSL's Blowfish-ECB under the key zero-filled to 56 bytes over the zero-padded text.
std::string independentRecord(std::string_view plain, const std::string& key = "Quorvin") {
    std::string padded(plain);
    // Rounds up to whole 8-byte blocks: 7 bytes become 8, 385 become 392, and 0 stays 0.
    padded.resize((plain.size() + 7) / 8 * 8, '\0');
    std::string keyBuffer = key;
    keyBuffer.resize(56, '\0');
    return test::osslSha256("BLOWFISH" + key) + test::OsslBlowfish(keyBuffer).ecb(padded);
}

class RecordCipherTest : public ::testing::Test {
protected:
    test::TempDir dir;
    RecordCipher cipher;
};

TEST_F(RecordCipherTest, RecordBytesMatchTheFormat) {
    std::mt19937 rng(11);
    struct Case {
        std::size_t plain, record, decrypted;
    };
    // The record size is 32 plus the padded length, e.g. 385 pads to 392 and the record is 424.
    // The sizes around 384 and 4096 sit on and just past block multiples.
    const Case cases[] = {{0, 32, 0},      {7, 40, 8},      {8, 40, 8},         {383, 416, 384},
                          {384, 416, 384}, {385, 424, 392}, {1000, 1032, 1000}, {4099, 4136, 4104}};
    for (const auto& c : cases) {
        SCOPED_TRACE("plain size " + std::to_string(c.plain));
        const std::string plain = test::randomBytes(rng, c.plain);
        const std::string record = cipher.encrypt(plain);
        EXPECT_EQ(record.size(), c.record);
        EXPECT_EQ(toHex(record), toHex(independentRecord(plain)));

        std::string expected = plain;
        expected.resize(c.decrypted, '\0'); // the zero padding stays
        EXPECT_EQ(cipher.decrypt(record, "rec.itm"), expected);
    }
    // Eight encryptions and eight decryptions on the one object must share a single key schedule.
    EXPECT_EQ(cipher.keyScheduleCount(), 1) << "the key schedule must run once per object";
}

TEST_F(RecordCipherTest, DecryptFailuresAndWhatTheyLeave) {
    std::mt19937 rng(12);
    const std::string plain = test::randomBytes(rng, 400);
    const std::string record = cipher.encrypt(plain);
    // A record made under another key has a valid length, yet it gets the same message as a
    // garbled record.
    RecordCipher otherKey("Other");
    const std::string bad =
        "FileCrypt ERROR: File " + (dir / "rec") + " cannot be Correctly Decrypted!";
    struct Case {
        const char* name;
        std::string record;
        std::string error;
    };
    // The ragged cases get a different message from the signature failures. Appending "abc" to the
    // 400-byte body leaves 403 bytes, and cutting to 37 leaves 5 bytes after the signature;
    // neither is a multiple of 8.
    const Case cases[] = {
        {"other key", otherKey.encrypt(plain), bad},
        {"not a record", std::string(64, 'x'), bad},
        {"shorter than a signature", record.substr(0, 31), bad},
        {"empty file", "", bad},
        {"ragged body", record + "abc", "Illegal Block Size!"},
        {"ragged short body", record.substr(0, 37), "Illegal Block Size!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The message names the record as asked.
        EXPECT_EQ(cryptErrorOf([&] { cipher.decrypt(c.record, dir / "rec"); }), c.error);
    }
}

TEST_F(RecordCipherTest, KeyIsZeroFilledAndCutTo56Bytes) {
    const std::string plain = "[Info]\r\nUserName=someone\r\n";
    RecordCipher other("Another key");
    EXPECT_EQ(other.encrypt(plain), independentRecord(plain, "Another key"));
    const std::string key56(56, 'k');
    RecordCipher longKey(key56 + "ignored");
    // A 63-byte key must give the very same record as its first 56 bytes.
    EXPECT_EQ(toHex(longKey.encrypt(plain)), toHex(RecordCipher(key56).encrypt(plain)));
}

TEST(RecordKeySettingTest, ReadsTheSettingWithDefault) {
    test::TempDir dir;
    const std::string path = dir / "setting.set";
    // With no settings file at all, the default key is returned.
    EXPECT_EQ(recordKeyFromSettings(IniFile(path)), "Quorvin");
    EXPECT_FALSE(std::filesystem::exists(path)) << "reading must not create the file";
    struct Case {
        std::string text, key;
    };
    // Section and key names match whatever their case. An empty or absent RecordKey falls back to
    // the default, and a 60-character key is cut to 56.
    const Case cases[] = {
        {"[Setting]\r\nRecordKey=Other\r\n", "Other"},
        {"[setting]\r\nrecordkey=Mixed Case\r\n", "Mixed Case"},
        {"[Setting]\r\nRecordKey=\r\n", "Quorvin"},
        {"[Setting]\r\nLoadFile=1\r\n", "Quorvin"},
        {"[Setting]\r\nRecordKey=" + std::string(60, 'z') + "\r\n", std::string(56, 'z')},
    };
    for (const auto& c : cases) {
        writeFile(path, c.text);
        EXPECT_EQ(recordKeyFromSettings(IniFile(path)), c.key) << c.text;
    }
}

} // namespace
} // namespace vrx::crypto
