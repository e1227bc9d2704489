// Arbitrary bytes as a record must decrypt or fail with CryptError, never more; as plain text
// they must come back with their zero padding.
#include "crypto/RecordCipher.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vrx::crypto::RecordCipher cipher;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    try {
        const std::string plain = cipher.decrypt(bytes, "fuzz.itm");
        if (plain.size() + 32 != size || cipher.encrypt(plain) != bytes)
            std::abort();
    } catch (const vrx::crypto::CryptError&) {
    }

    std::string padded = bytes;
    padded.resize((size + 7) / 8 * 8, '\0');
    const std::string record = cipher.encrypt(bytes);
    if (record.size() != 32 + padded.size() || cipher.decrypt(record, "fuzz.itm") != padded)
        std::abort();

    return 0;
}
