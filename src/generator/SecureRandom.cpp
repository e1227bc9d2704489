/*
 * Turns the system's secure random bytes into unbiased indices: SecureRandom buffers 256 bytes and
 * hands them out four at a time, and uniformBelow rejects draws that would bias the modulo.
 */
#include "generator/SecureRandom.h"

#include "common/SecureRandomBytes.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace vrx {

std::uint32_t uniformBelow(std::uint32_t n, const std::function<std::uint32_t()>& draw) {
    if (n == 0)
        throw std::invalid_argument("uniformBelow: empty range");
    // 2^32 mod n, computed in 32 bits: the count of draws that would favour small indices.
    const std::uint32_t excess = static_cast<std::uint32_t>(-n) % n;
    // 64 bits because with no excess the limit is 2^32. For n = 10 the excess is 6, so draws from
    // 4294967290 up are drawn again.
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
    // used_ starts at the buffer size, so the first call refills; each refill serves 64 draws.
    if (used_ + sizeof(std::uint32_t) > sizeof(buffer_))
        refill();
    std::uint32_t v;
    std::memcpy(&v, buffer_ + used_, sizeof(v));
    used_ += sizeof(v);
    return v;
}

void SecureRandom::refill() {
    if (!secureRandomBytes(buffer_, sizeof(buffer_)))
        throw std::runtime_error(std::string("secure random source failed: ") +
                                 std::strerror(errno));
    used_ = 0;
}

} // namespace vrx
