// bytebuffer -- a growable run of bytes for composing terminal output.
#include "bytebuffer.h"

#include "formatdecimal.h"

#include <cstring>

// Bytes collect at the end of one heap block, with the size tracking how much is used. Appends
// that don't fit go through Reserve, which moves the content to a larger block, so pointers from
// GetData last only until the next growth.
ByteBuffer::~ByteBuffer()
{
    delete[] m_pData;
}

void ByteBuffer::Reserve(unsigned Capacity)
{
    if (Capacity <= m_Capacity)
        return;
    char* pData = new char[Capacity];
    // An unused buffer has a null data pointer, so the copy is skipped.
    if (m_Size)
        memcpy(pData, m_pData, m_Size);
    delete[] m_pData;
    m_pData = pData;
    m_Capacity = Capacity;
}

void ByteBuffer::Append(const char* pBytes, unsigned Count)
{
    // Doubling leaves slack: 100 bytes plus 30 in a 120-byte block gives 324.
    if (m_Size + Count > m_Capacity)
        Reserve((m_Size + Count) * 2 + 64);
    memcpy(m_pData + m_Size, pBytes, Count);
    m_Size += Count;
}

void ByteBuffer::AppendText(const char* pText)
{
    Append(pText, unsigned(strlen(pText)));
}

void ByteBuffer::AppendByte(char Byte)
{
    if (m_Size + 1 > m_Capacity)
        Reserve(m_Size * 2 + 64);
    m_pData[m_Size++] = Byte;
}

void ByteBuffer::AppendNumber(unsigned Value)
{
    char Text[12];
    Append(Text, FormatDecimal(Text, sizeof(Text), Value));
}

void ByteBuffer::Truncate(unsigned Size)
{
    if (Size < m_Size)
        m_Size = Size;
}

void ByteBuffer::Consume(unsigned Count)
{
    if (Count >= m_Size)
    {
        m_Size = 0;
        return;
    }
    // Source and destination can overlap, hence memmove.
    memmove(m_pData, m_pData + Count, m_Size - Count);
    m_Size -= Count;
}

unsigned DecimalDigits(unsigned Value)
{
    unsigned Count = 1;
    while (Value >= 10)
    {
        Value /= 10;
        ++Count;
    }
    return Count;
}
