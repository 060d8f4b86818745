// filestream -- a data stream over a file of the standard C library.
//
// A file that cannot be opened is reported once at construction; the stream then has no file, and
// every operation on it fails quietly: reads and writes return 0, positions are -1, the size is 0
// and the stream is at its end. A negative byte count transfers nothing and returns 0. A transfer
// against the mode is reported by its check and then transfers nothing and returns 0, whatever the
// answer: what the C library does with a read of a stream opened to write is its own (one appends
// a zero byte to the file).
#pragma once

#include "idatastream.h"

#include <cstdio>

enum EFileMode
{
    EFM_Read = 1,     // existing file, raw bytes in
    EFM_Write = 2,    // new or emptied file, raw bytes out
    EFM_Append = 3,   // bytes out at the end of a new or existing file
};

class FileStream : public IDataStream
{
public:
    // opens the file; reports a file that cannot be opened
    FileStream(const char* pFilename, EFileMode Mode);
    ~FileStream() override;                              // closes the file

    // one block of NumBytes from the file; 1 or 0
    int Read(int NumBytes, void* pBuffer) override;
    // one block of NumBytes to the file; 1 or 0
    int Write(int NumBytes, const void* pBuffer) override;
    // writes formatted text without its terminator
    int PrintF(const char* pFormat, ...) override
        __attribute__((format(printf, 2, 3)));
    int SetPos(int Position) override;                       // seeks from the start; 0 on success
    // the file position; -1 when it does not fit an int
    int GetPos() override;
    // non-zero once a read has hit the end of the file
    int EOS() override;
    // the file's size; the position is left where it was
    int Size() override;

    // false when the file could not be opened
    bool IsOpen() const { return m_TheFile != nullptr; }

private:
    FILE*     m_TheFile;    // the open file, or null when opening failed
    EFileMode m_FileMode;   // the mode the file was opened with
};
