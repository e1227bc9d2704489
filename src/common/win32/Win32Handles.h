#pragma once

#include "common/FileSystem.h"

#include <string>
#include <string_view>

#include <windows.h>

namespace vrx::win32 {

// Owns a HANDLE from CreateFileW (INVALID_HANDLE_VALUE: none).
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE h) : h_(h) {}
    UniqueHandle(UniqueHandle&& other) noexcept : h_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    HANDLE get() const { return h_; }
    explicit operator bool() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    HANDLE release() {
        HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return h;
    }
    void reset(HANDLE h = INVALID_HANDLE_VALUE) {
        if (*this)
            ::CloseHandle(h_);
        h_ = h;
    }

private:
    HANDLE h_ = INVALID_HANDLE_VALUE;
};

// Reads from the handle's position to the end of the file into `out`, with room for
// `expectedSize` bytes and one more, so that the read that sees the end needs no larger buffer
// (growing would copy the whole file). false with errno set when a read fails.
bool readToEnd(HANDLE h, std::string& out, std::size_t expectedSize);

// The identity of the open file `h`; false with errno set.
bool fileIdOfHandle(HANDLE h, FileId& id);

// Writes all of `bytes` to `h`; false with errno set.
bool writeAll(HANDLE h, std::string_view bytes);

} // namespace vrx::win32
