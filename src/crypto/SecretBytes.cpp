/*
 * Initialises libsodium once and manages key buffers in its guarded memory.
 */
#include "crypto/SecretBytes.h"

#include <new>
#include <sodium.h>
#include <stdexcept>

namespace vrx::crypto {

void ensureSodium() {
    // Runs once per process; a failed status is kept, so every call throws.
    static const int status = sodium_init();
    if (status < 0)
        throw std::runtime_error("The cryptography library could not be initialised.");
}

SecretBytes::SecretBytes(std::size_t size) : size_(size) {
    ensureSodium();
    data_ = static_cast<unsigned char*>(sodium_malloc(size));
    if (data_ == nullptr)
        throw std::bad_alloc();
}

SecretBytes::~SecretBytes() {
    sodium_free(data_); // wipes before freeing
}

void wipe(std::string& s) {
    // Growing to the capacity does not reallocate, so zeroing reaches old bytes past the size.
    s.resize(s.capacity());
    sodium_memzero(s.data(), s.size());
    s.clear();
}

} // namespace vrx::crypto
