#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace vrx {

// Source of uniformly distributed indices for the password generator.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A value in [0, n); n > 0.
    virtual std::uint32_t below(std::uint32_t n) = 0;
};

// Reduces 32-bit draws to [0, n) without modulo bias: draws at or above the largest multiple
// of n that fits in 32 bits are thrown away and drawn again; the kept draw is taken modulo n.
std::uint32_t uniformBelow(std::uint32_t n, const std::function<std::uint32_t()>& draw);

// The operating system's secure random source (see secureRandomBytes). Never seeded by us and never
// falls back to a weaker source: when the kernel cannot deliver, below() throws std::runtime_error.
class SecureRandom final : public RandomSource {
public:
    std::uint32_t below(std::uint32_t n) override;

private:
    std::uint32_t next();
    void refill();

    unsigned char buffer_[256] = {};
    std::size_t used_ = sizeof(buffer_);
};

} // namespace vrx
