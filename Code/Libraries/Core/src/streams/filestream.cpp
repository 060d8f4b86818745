// filestream -- a data stream over a file of the standard C library.
#include "filestream.h"

#include "engineassert.h"
#include "platformfiles.h"
#include "printmanager.h"
#include <climits>

// Files are always opened for raw bytes: no newline translation on any platform, so a stream's
// size and positions are those of the bytes on disk.
static const char* GetOpenModeText(EFileMode Mode)
{
    switch (Mode)
    {
    case EFM_Read:   return "rb";
    case EFM_Write:  return "wb";   // created, or emptied when it exists
    case EFM_Append: return "ab";   // created when missing
    }
    return nullptr;
}

// The name is used exactly as given (relative to the current directory), and opening never waits:
// a FIFO reads as empty. A missing name or an unknown mode counts as a file that cannot be opened;
// the message names the file before the check reports.
FileStream::FileStream(const char* pFilename, EFileMode Mode)
    : m_TheFile(nullptr), m_FileMode(Mode)
{
    const char* pModeText = GetOpenModeText(Mode);
    if (pFilename && pModeText)
        m_TheFile = PlatformOpenStream(pFilename, pModeText);
    if (!m_TheFile && PrintManager::GetInstance())
        PrintManager::GetInstance()->Print(nullptr, 0, "Couldn't open file: %s\n", pFilename ? pFilename : "");
    ASSERT(m_TheFile);
}

FileStream::~FileStream()
{
    if (m_TheFile)
        fclose(m_TheFile);
}

int FileStream::Read(int NumBytes, void* pBuffer)
{
    ASSERT(m_FileMode == EFM_Read);
    const bool CanRead = m_TheFile && NumBytes >= 0 && m_FileMode == EFM_Read;
    return CanRead ? int(fread(pBuffer, size_t(NumBytes), 1, m_TheFile)) : 0;
}

int FileStream::Write(int NumBytes, const void* pBuffer)
{
    ASSERT(m_FileMode == EFM_Write || m_FileMode == EFM_Append);
    const bool CanWrite = m_TheFile && NumBytes >= 0 && (m_FileMode == EFM_Write || m_FileMode == EFM_Append);
    return CanWrite ? int(fwrite(pBuffer, size_t(NumBytes), 1, m_TheFile)) : 0;
}

int FileStream::PrintF(const char* pFormat, ...)
{
    ASSERT(m_FileMode == EFM_Write || m_FileMode == EFM_Append);
    va_list Arguments;
    va_start(Arguments, pFormat);
    const int Result = WriteFormatted(this, pFormat, Arguments);
    va_end(Arguments);
    return Result;
}

int FileStream::SetPos(int Position)
{
    if (!m_TheFile)
        return -1;
    return fseek(m_TheFile, Position, SEEK_SET);
}

int FileStream::GetPos()
{
    if (!m_TheFile)
        return -1;
    const long Position = ftell(m_TheFile);
    return Position <= INT_MAX ? int(Position) : -1;
}

int FileStream::EOS()
{
    if (!m_TheFile)
        return 1;
    return feof(m_TheFile);
}

int FileStream::Size()
{
    if (!m_TheFile)
        return 0;
    const int Position = GetPos();
    fseek(m_TheFile, 0, SEEK_END);
    const int Size = GetPos();
    SetPos(Position);
    return Size;
}
