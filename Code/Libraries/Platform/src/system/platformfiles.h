// platformfiles -- opening, reading and writing the files a user names, safely.
//
// A file the program reads must be a regular file: a directory, a FIFO, a device or a socket is
// refused with its reason before a byte is read, and opening never waits (a FIFO without a writer
// would otherwise hold the program for ever). A file the program writes is checked at the start
// without being changed, and written at the end in full or not at all reported as written: every
// write and the close are checked. Error texts are one line without the file's name, for the
// caller to put after it; they name the system's reason. After a failed read errno tells a file
// that could not be opened (the open's error) from one refused once open (0).
#pragma once

#include <cstddef>
#include <cstdio>

// opens the null device on standard input, output and error where they are closed
void  PlatformOpenStandardFiles();
// a write to a closed pipe or past the file-size limit fails (EPIPE, EFBIG) instead of ending the
// process
void  PlatformFailWritesWithoutSignals();
// fopen that never waits: a FIFO reads as empty, and one nothing reads is not opened to write
FILE* PlatformOpenStream(const char* pPath, const char* pMode);
// a regular file opened to read bytes; null with a reason (errno as for a read)
FILE* PlatformOpenRegularFile(const char* pPath, char* pError, unsigned ErrorSize);
// a regular file's bytes plus a 0 (delete[]); null with a reason
char* PlatformReadWholeFile(const char* pPath, size_t Largest, size_t* pSize,
                            char* pError, unsigned ErrorSize);
// true when the file could be written; an existing one is left as it is
bool  PlatformCheckOutputFile(const char* pPath, char* pError, unsigned ErrorSize);
// replaces the file's bytes; false with a reason when a write or the close failed
bool  PlatformWriteWholeFile(const char* pPath, const void* pBytes, size_t Size,
                             char* pError, unsigned ErrorSize);
// true when both name one existing file (its device and inode)
bool  PlatformIsSameFile(const char* pPath1, const char* pPath2);
// true when writing both names would write one file: an existing one, or the one both would
// create; a device never
bool  PlatformIsOneOutput(const char* pPath1, const char* pPath2);
