#pragma once

#include <cstdint>
#include <istream>

namespace vrx::crypto {

// Reads a stream in fixed chunks through a borrowed ring buffer of two halves, so that at most
// `size` bytes of the stream are held at a time. Lives for one file operation.
class CDoubleBuffering {
public:
    // Throws CryptError when size is odd, the stream is not usable, or dataLen is not in
    // 1..size/2. Reads the first half of the buffer from the stream's current position.
    CDoubleBuffering(std::istream& stream, char* buffer, int size, int dataLen);

    // Copies up to length bytes (-1: the chunk length given at construction) to out. Returns
    // length while the stream holds that much more, then what is left, then 0 for good.
    int GetData(char* out, int length = -1);

private:
    std::int64_t window() const { return m_iDataEnd - m_iReadPos; }
    void readNextHalf();
    void copyOut(char* out, int n);

    std::istream& m_stream;
    char* m_pBuffer;
    int m_iSize;
    int m_iHalf;
    int m_iDataLen;
    // Stream offsets (from where reading began) of the next byte to hand out and of the end
    // of the data in the buffer; the ring index of an offset is offset % size.
    std::int64_t m_iReadPos = 0;
    std::int64_t m_iDataEnd = 0;
    bool m_bEOF = false;
};

} // namespace vrx::crypto
