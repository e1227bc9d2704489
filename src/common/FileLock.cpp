/*
 * Move and destruction of FileLock. A moved-from lock's handle becomes -1, so only the new owner
 * releases it, and assignment releases the held lock first.
 */
#include "common/FileLock.h"

namespace vrx {

FileLock::FileLock(FileLock&& other) noexcept
    : handle_(other.handle_), path_(std::move(other.path_)) {
    other.handle_ = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        handle_ = other.handle_;
        path_ = std::move(other.path_);
        other.handle_ = -1;
    }
    return *this;
}

FileLock::~FileLock() {
    release();
}

} // namespace vrx
