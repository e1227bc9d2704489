#pragma once

#include <cstddef>
#include <string>

namespace vrx::crypto {

// Makes sure libsodium is initialised; throws std::runtime_error when it cannot be.
void ensureSodium();

// A fixed-size buffer for key material in libsodium's guarded memory: locked against
// swapping where the system allows, fenced by guard pages, and wiped when freed.
class SecretBytes {
public:
    explicit SecretBytes(std::size_t size);
    ~SecretBytes();
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    unsigned char* data() { return data_; }
    const unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    unsigned char* data_;
    std::size_t size_;
};

// Overwrites the whole buffer of `s` (also the part beyond its size) and empties it.
void wipe(std::string& s);

} // namespace vrx::crypto
