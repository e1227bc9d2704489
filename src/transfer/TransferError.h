#pragma once

#include <stdexcept>

namespace vrx::transfer {

// An import or export that could not be done: bad input (the text names the line or the
// element), a refused file or a failed write. what() is the text to show the user.
class TransferError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The user stopped a long import; everything it had written is removed again.
class TransferCancelled : public TransferError {
public:
    TransferCancelled() : TransferError("The import was cancelled; nothing was imported.") {}
};

} // namespace vrx::transfer
