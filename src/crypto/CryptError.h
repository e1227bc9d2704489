#pragma once

#include <stdexcept>

namespace vrx::crypto {

// Raised by the cipher layer; what() is the exact message text shown to the user.
class CryptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace vrx::crypto
