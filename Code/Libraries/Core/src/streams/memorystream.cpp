// memorystream -- a data stream over a caller's memory block.
#include "memorystream.h"

#include "engineassert.h"

#include <cstdint>
#include <cstring>

MemoryStream::MemoryStream(void* pBuffer, unsigned int Size)
    : m_Buffer(static_cast<unsigned char*>(pBuffer)), m_Size(Size), m_Offset(0)
{
}

// A transfer fits when it ends inside the block. The fit test adds in 64 bits, so it cannot wrap,
// and a negative count, taken as unsigned, is larger than any block and therefore never fits; a
// position set past the end leaves room for nothing.
int MemoryStream::Read(int Count, void* pBuffer)
{
    const uint64_t NumBytes = uint32_t(Count);
    ASSERT(m_Offset + NumBytes <= m_Size);
    if (!(m_Offset + NumBytes <= m_Size))
        return 0;
    if (NumBytes > 0)
        memcpy(pBuffer, m_Buffer + m_Offset, size_t(NumBytes));
    m_Offset += unsigned(NumBytes);
    return 1;
}

int MemoryStream::Write(int Count, const void* pBuffer)
{
    const uint64_t NumBytes = uint32_t(Count);
    ASSERT(m_Offset + NumBytes <= m_Size);
    if (!(m_Offset + NumBytes <= m_Size))
        return 0;
    if (NumBytes > 0)
        memcpy(m_Buffer + m_Offset, pBuffer, size_t(NumBytes));
    m_Offset += unsigned(NumBytes);
    return 1;
}

int MemoryStream::PrintF(const char* pFormat, ...)
{
    va_list Arguments;
    va_start(Arguments, pFormat);
    const int Result = WriteFormatted(this, pFormat, Arguments);
    va_end(Arguments);
    return Result;
}

int MemoryStream::SetPos(int Position)
{
    m_Offset = unsigned(Position);
    return 1;
}

int MemoryStream::GetPos()
{
    return int(m_Offset);
}

int MemoryStream::EOS()
{
    return m_Size != 0 && m_Offset >= m_Size;
}

int MemoryStream::Size()
{
    return int(m_Size);
}
