// Arbitrary bytes as a record must decrypt or fail with CryptError, never more; as plain text
// they must come back with their zero padding; and the chunk reader must hand them out whole.
#include "crypto/CDoubleBuffering.h"
#include "crypto/RecordCipher.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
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

    const int chunk = size > 0 ? 1 + data[0] % 64 : 1;
    std::istringstream in(bytes);
    char ring[128], out[64];
    vrx::crypto::CDoubleBuffering reader(in, ring, sizeof ring, chunk);
    std::string collected;
    for (int n; (n = reader.GetData(out)) > 0;) {
        collected.append(out, static_cast<size_t>(n));
        if (n != chunk && collected.size() != size)
            std::abort();
    }
    if (collected != bytes)
        std::abort();
    return 0;
}
