/*
 * Supplies minizip with zlib_filefunc64_def callback tables that read from a string_view or write
 * into a std::string instead of a file. The stream object serves as the opaque pointer, and
 * because open returns it, it is also the handle passed to every later callback, so it must
 * outlive the zip handle. Reading stops at the end of the view. Writing grows the buffer and
 * records an allocation failure, which the error callback then reports.
 */
#include "store/MemoryZipIo.h"

#include <cstring>
#include <new>

namespace vrx::store {

namespace {

// Name and mode are ignored; every open returns the same stream, with its position left where it
// was.
voidpf ZCALLBACK openRead(voidpf opaque, const void*, int) {
    return opaque;
}

uLong ZCALLBACK readRead(voidpf, voidpf stream, void* buf, uLong size) {
    auto* s = static_cast<MemoryReadStream*>(stream);
    // At or past the end nothing is copied and 0 is returned, meaning end of data.
    if (s->pos >= s->bytes.size())
        return 0;
    // Example: with 100 bytes, pos 90 and size 32, n is 10 and pos becomes 100.
    const auto n = static_cast<uLong>(std::min<std::uint64_t>(size, s->bytes.size() - s->pos));
    std::memcpy(buf, s->bytes.data() + s->pos, n);
    s->pos += n;
    return n;
}

// A read stream stores nothing and reports 0 bytes written.
uLong ZCALLBACK writeRead(voidpf, voidpf, const void*, uLong) {
    return 0;
}

ZPOS64_T ZCALLBACK tellRead(voidpf, voidpf stream) {
    return static_cast<MemoryReadStream*>(stream)->pos;
}

long ZCALLBACK seekRead(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* s = static_cast<MemoryReadStream*>(stream);
    std::uint64_t target;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        target = offset;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        target = s->pos + offset;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        target = s->bytes.size() + offset;
        break;
    default:
        return -1;
    }
    // A target past the end is refused with -1 and pos is left unchanged; seeking exactly to the
    // end is allowed.
    if (target > s->bytes.size())
        return -1;
    s->pos = target;
    return 0;
}

int ZCALLBACK closeAny(voidpf, voidpf) {
    return 0;
}
int ZCALLBACK errorRead(voidpf, voidpf) {
    return 0;
}

voidpf ZCALLBACK openWrite(voidpf opaque, const void*, int) {
    return opaque;
}

uLong ZCALLBACK readWrite(voidpf, voidpf stream, void* buf, uLong size) {
    auto* s = static_cast<MemoryWriteStream*>(stream);
    // Positions are relative to base, so the prefix before base is never read or overwritten
    // through minizip. Example: base 16 and pos 4 read from buffer index 20.
    const std::size_t at = s->base + s->pos;
    if (at >= s->buffer->size())
        return 0;
    const auto n = static_cast<uLong>(std::min<std::size_t>(size, s->buffer->size() - at));
    std::memcpy(buf, s->buffer->data() + at, n);
    s->pos += n;
    return n;
}

uLong ZCALLBACK writeWrite(voidpf, voidpf stream, const void* buf, uLong size) {
    auto* s = static_cast<MemoryWriteStream*>(stream);
    try {
        const std::size_t at = s->base + s->pos;
        // Writing past the current end grows the buffer. Writing inside it overwrites in place, so
        // a seek back followed by a write patches earlier bytes.
        if (at + size > s->buffer->size())
            s->buffer->resize(at + size);
        std::memcpy(s->buffer->data() + at, buf, size);
        s->pos += size;
        return size;
    } catch (const std::bad_alloc&) {
        // A bad_alloc from resize sets failed and reports 0 bytes written; errorWrite returns 1
        // from then on.
        s->failed = true;
        return 0;
    }
}

ZPOS64_T ZCALLBACK tellWrite(voidpf, voidpf stream) {
    return static_cast<MemoryWriteStream*>(stream)->pos;
}

long ZCALLBACK seekWrite(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* s = static_cast<MemoryWriteStream*>(stream);
    // size counts only the bytes from base onwards, so SEEK_END lands at the end of the archive
    // part, not after the prefix.
    const std::uint64_t size = s->buffer->size() - s->base;
    std::uint64_t target;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        target = offset;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        target = s->pos + offset;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        target = size + offset;
        break;
    default:
        return -1;
    }
    if (target > size)
        return -1;
    s->pos = target;
    return 0;
}

int ZCALLBACK errorWrite(voidpf, voidpf stream) {
    return static_cast<MemoryWriteStream*>(stream)->failed ? 1 : 0;
}

} // namespace

zlib_filefunc64_def memoryReadFunctions(MemoryReadStream& stream) {
    zlib_filefunc64_def f{};
    f.zopen64_file = openRead;
    f.zread_file = readRead;
    f.zwrite_file = writeRead;
    f.ztell64_file = tellRead;
    f.zseek64_file = seekRead;
    f.zclose_file = closeAny;
    f.zerror_file = errorRead;
    f.opaque = &stream;
    return f;
}

zlib_filefunc64_def memoryWriteFunctions(MemoryWriteStream& stream) {
    zlib_filefunc64_def f{};
    f.zopen64_file = openWrite;
    f.zread_file = readWrite;
    f.zwrite_file = writeWrite;
    f.ztell64_file = tellWrite;
    f.zseek64_file = seekWrite;
    f.zclose_file = closeAny;
    f.zerror_file = errorWrite;
    f.opaque = &stream;
    return f;
}

} // namespace vrx::store
