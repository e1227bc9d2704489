/*
 * Fills a buffer from the kernel's random source, looping because getrandom may return fewer bytes
 * than asked for.
 */
#include "common/SecureRandomBytes.h"

#include <cerrno>
#include <sys/random.h>

namespace vrx {

bool secureRandomBytes(void* buffer, std::size_t size) {
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t got = ::getrandom(out + filled, size - filled, 0);
        if (got < 0) {
            // An interrupted call stored nothing, so it is simply retried; any other error returns
            // false with errno left as the call set it.
            if (errno == EINTR)
                continue;
            return false;
        }
        filled += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace vrx
