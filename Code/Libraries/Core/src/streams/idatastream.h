// idatastream -- the engine's abstract byte stream.
//
// Code that loads or logs data works on an IDataStream and does not care whether the bytes live in
// a file, in a memory block or inside a package. Transfers move whole blocks: an operation moves
// all of its bytes and returns 1, or returns 0. Positions and sizes are byte counts from the start
// of the stream. A stream belongs to whoever creates it and is destroyed through this interface.
#pragma once

#include <cstdarg>

class IDataStream
{
public:
    virtual ~IDataStream() {}

    // reads NumBytes into pBuffer; 1 when all were read, else 0
    virtual int Read(int NumBytes, void* pBuffer) = 0;
    // writes NumBytes from pBuffer; 1 when all were written, else 0
    virtual int Write(int NumBytes, const void* pBuffer) = 0;
    // writes formatted text without its terminator; the Write's result
    virtual int PrintF(const char* pFormat, ...)
        __attribute__((format(printf, 2, 3))) = 0;
    // moves to a byte position from the start; the result is the stream's own
    virtual int SetPos(int Position) = 0;
    virtual int GetPos() = 0;                                   // the byte position from the start
    virtual int EOS() = 0;                                      // non-zero at the end of the stream
    virtual int Size() = 0;                                     // the size in bytes
};

// Formats into a buffer of exactly the text's size and hands the text, without its terminator, to
// the stream's Write. Returns that Write's result, or 0 when the format cannot be expanded.
int WriteFormatted(IDataStream* pStream, const char* pFormat, va_list Arguments);
