#pragma once

#include <stdexcept>

namespace vrx::store {

// A store operation that could not be done; what() is the text to show the user.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace vrx::store
