/*
 * Fills a buffer from the system's preferred random generator in chunks of at most 1 GiB, because
 * BCryptGenRandom takes a ULONG length. On failure, errno is set to EIO.
 */
#include "common/SecureRandomBytes.h"

#include <windows.h>

#include <algorithm>
#include <bcrypt.h>
#include <cerrno>

namespace vrx {

bool secureRandomBytes(void* buffer, std::size_t size) {
    auto* out = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        const ULONG chunk = static_cast<ULONG>(std::min<std::size_t>(size, 1u << 30));
        if (!BCRYPT_SUCCESS(
                ::BCryptGenRandom(nullptr, out, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
            errno = EIO;
            return false;
        }
        out += chunk;
        size -= chunk;
    }
    return true;
}

} // namespace vrx
