#pragma once

#include "crypto/CryptError.h"

#include <memory>
#include <string>
#include <string_view>

namespace vrx::crypto {

class BlowfishCipher;

// The record key of every record file. Existing files are written with it, so the default
// must stay; it is a setting so that a deployment can change it.
inline constexpr std::string_view kDefaultRecordKey = "Quorvin";

// Encrypted record files: 32-byte signature + Blowfish-ECB body of the zero-padded plain
// text. One object per open-file owner; the key schedule runs once in its lifetime.
// All failures throw CryptError carrying the cipher layer's message text.
class RecordCipher {
public:
    explicit RecordCipher(std::string_view key = kDefaultRecordKey);
    ~RecordCipher();
    RecordCipher(const RecordCipher&) = delete;
    RecordCipher& operator=(const RecordCipher&) = delete;

    // In-memory forms, used by every caller so that plain text never touches the disk.
    // `sourceName` names the record in the error text of a failed decryption.
    std::string encrypt(std::string_view plain);
    // The size of the record encrypt() makes of `plainSize` bytes.
    static std::size_t recordSize(std::size_t plainSize);
    std::string decrypt(std::string_view record, std::string_view sourceName);

    // How often the Blowfish key schedule ran for this object: once, since the key is fixed.
    int keyScheduleCount() const;

private:
    BlowfishCipher& cipher(); // GetRecordCipher(1): created on first use, keyed each call
    std::string key_;
    std::unique_ptr<BlowfishCipher> cipher_;
};

} // namespace vrx::crypto
