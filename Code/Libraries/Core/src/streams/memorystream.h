// memorystream -- a data stream over a caller's memory block.
//
// The stream never allocates for transfers and never releases the block: it stays with its owner,
// who keeps it alive for the life of the stream. A transfer that would run past the end of the
// block moves nothing and returns 0.
#pragma once

#include "idatastream.h"

class MemoryStream : public IDataStream
{
public:
    // a stream over Size bytes at pBuffer, positioned at 0
    MemoryStream(void* pBuffer, unsigned int Size);

    // copies out of the block; 0 and no copy when it does not fit
    int Read(int NumBytes, void* pBuffer) override;
    // copies into the block; 0 and no copy when it does not fit
    int Write(int NumBytes, const void* pBuffer) override;
    // writes formatted text without its terminator
    int PrintF(const char* pFormat, ...) override
        __attribute__((format(printf, 2, 3)));
    int SetPos(int Position) override;                       // any position is accepted; returns 1
    int GetPos() override;                                   // the current offset
    // true at or past the end of a non-empty block
    int EOS() override;
    int Size() override;                                     // the block's size

private:
    unsigned char* m_Buffer;   // the caller's block, not owned
    unsigned int   m_Size;     // bytes in the block
    unsigned int   m_Offset;   // current position
};
