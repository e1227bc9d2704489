#include "generator/SecureRandom.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/random.h>

namespace vrx {

std::uint32_t uniformBelow(std::uint32_t n, const std::function<std::uint32_t()>& draw) {
    if (n == 0)
        throw std::invalid_argument("uniformBelow: empty range");
    // 2^32 mod n, computed in 32 bits: the count of draws that would favour small indices.
    const std::uint32_t excess = static_cast<std::uint32_t>(-n) % n;
    const std::uint64_t limit = (std::uint64_t{1} << 32) - excess;
    for (;;) {
        const std::uint32_t v = draw();
        if (v < limit)
            return v % n;
    }
}

std::uint32_t SecureRandom::below(std::uint32_t n) {
    return uniformBelow(n, [this] { return next(); });
}

std::uint32_t SecureRandom::next() {
    if (used_ + sizeof(std::uint32_t) > sizeof(buffer_))
        refill();
    std::uint32_t v;
    std::memcpy(&v, buffer_ + used_, sizeof(v));
    used_ += sizeof(v);
    return v;
}

void SecureRandom::refill() {
    std::size_t filled = 0;
    while (filled < sizeof(buffer_)) {
        const ssize_t got = ::getrandom(buffer_ + filled, sizeof(buffer_) - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error(std::string("secure random source failed: ") +
                                     std::strerror(errno));
        }
        filled += static_cast<std::size_t>(got);
    }
    used_ = 0;
}

} // namespace vrx
