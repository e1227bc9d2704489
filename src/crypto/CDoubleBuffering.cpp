/*
 * Hands out a stream in chunks through a caller's buffer, used as a ring of two halves. The
 * constructor checks its arguments and fills the first half. GetData refills the next half only
 * when the unread window is no longer than the request. Positions are running stream offsets,
 * mapped into the buffer with % size.
 */
#include "crypto/CDoubleBuffering.h"

#include "crypto/CryptError.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace vrx::crypto {

CDoubleBuffering::CDoubleBuffering(std::istream& stream, char* buffer, int size, int dataLen)
    : m_stream(stream), m_pBuffer(buffer), m_iSize(size), m_iHalf(size / 2), m_iDataLen(dataLen) {
    if (size % 2 != 0)
        throw CryptError("CDoubleBuffering: m_iSize should be Even Number!");
    const auto* file = dynamic_cast<const std::filebuf*>(stream.rdbuf());
    if (!stream || stream.rdbuf() == nullptr || (file && !file->is_open()))
        throw CryptError("CDoubleBuffering: Referenced File not Opened or in Bad State!");
    if (buffer == nullptr || dataLen < 1 || dataLen > m_iHalf)
        throw CryptError("CDoubleBuffering: Illegal Construction Data!");
    readNextHalf();
}

void CDoubleBuffering::readNextHalf() {
    // Only called when the unread data fits in the other half, so this half is free.
    const std::int64_t at = m_iDataEnd % m_iSize;
    m_stream.read(m_pBuffer + at, m_iHalf);
    m_iDataEnd += m_stream.gcount();
}

void CDoubleBuffering::copyOut(char* out, int n) {
    const int at = static_cast<int>(m_iReadPos % m_iSize);
    // A chunk may wrap past the buffer end: with size 16, position 12 and n = 6, four bytes come
    // from the end and two from the start.
    const int first = std::min(n, m_iSize - at);
    std::memcpy(out, m_pBuffer + at, static_cast<std::size_t>(first));
    if (first < n)
        std::memcpy(out + first, m_pBuffer, static_cast<std::size_t>(n - first));
    m_iReadPos += n;
}

int CDoubleBuffering::GetData(char* out, int length) {
    if (length == -1)
        length = m_iDataLen;
    if (length < 1 || length > m_iHalf)
        throw CryptError("CDoubleBuffering::GetData(): Illegal iDataLen!");
    if (m_bEOF)
        return 0;
    if (window() <= length) {
        // A short read leaves the stream not good: nothing more will come after it.
        if (m_stream.good())
            readNextHalf();
        // Either too little is left, or exactly the length with nothing more to come: the rest is
        // the last chunk, and later calls return 0.
        if (window() < length || (window() == length && !m_stream.good())) {
            const int rest = static_cast<int>(window());
            copyOut(out, rest);
            m_bEOF = true;
            return rest;
        }
    }
    copyOut(out, length);
    return length;
}

} // namespace vrx::crypto
