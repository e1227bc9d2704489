/*
 * Move and destruction of DirHandle. The handle passes to the new owner and the source becomes
 * kNone, so each open directory is closed once.
 */
#include "common/FileSystem.h"

namespace vrx {

DirHandle::DirHandle(DirHandle&& other) noexcept
    : handle_(other.handle_), path_(std::move(other.path_)) {
    other.handle_ = kNone;
}

DirHandle& DirHandle::operator=(DirHandle&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = other.handle_;
        path_ = std::move(other.path_);
        other.handle_ = kNone;
    }
    return *this;
}

DirHandle::~DirHandle() {
    close();
}

} // namespace vrx
