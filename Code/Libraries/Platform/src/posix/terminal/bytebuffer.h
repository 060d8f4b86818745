// bytebuffer -- a growable run of bytes for composing terminal output.
//
// Allocates only when an append does not fit: reserve the usual size once and a steady stream of
// frames never allocates again. The bytes are not terminated.
#pragma once

class ByteBuffer
{
public:
    ByteBuffer() {}
    ~ByteBuffer();

    // makes room for Capacity bytes in all
    void        Reserve(unsigned Capacity);
    // adds bytes at the end
    void        Append(const char* pBytes, unsigned Count);
    // adds a zero-terminated text without its terminator
    void        AppendText(const char* pText);
    // adds one byte
    void        AppendByte(char Byte);
    // adds the decimal digits of Value
    void        AppendNumber(unsigned Value);
    // drops everything after the first Size bytes
    void        Truncate(unsigned Size);
    // drops the first Count bytes, moving the rest down
    void        Consume(unsigned Count);
    // empties the buffer, keeping its capacity
    void        Clear() { m_Size = 0; }
    const char* GetData() const { return m_pData; }
    unsigned    GetSize() const { return m_Size; }

private:
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    char*    m_pData = nullptr;
    unsigned m_Size = 0;
    unsigned m_Capacity = 0;
};

unsigned DecimalDigits(unsigned Value);   // digits of Value in decimal (1 for 0)
