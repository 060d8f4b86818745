// packstream -- the data stream through which the engine opens a data file by its path.
#include "packstream.h"

#include "datafolders.h"
#include "engineassert.h"
#include "file.h"
#include "printmanager.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <zlib.h>

// The open package, filled in by OpenPackage (package.h); empty in a run that opens none.
Array<SPackageFileEntry*> PackStream::s_PackageFileEntries;
IDataStream*              PackStream::s_PackageStream = nullptr;
const char*               PackStream::s_PackageFilename = nullptr;
unsigned int              PackStream::s_PackageDataOffset = 0;

// File::Compare stops at the end of the shorter text, which would let the entry hit.wav answer a
// request for hit.wav.old; an entry serves a path only when the whole of both texts agree. With
// equal lengths, Compare's position-by-position match is exactly that, up to case and slashes.
static bool IsEntryFor(const SPackageFileEntry* pEntry, const char* pPath)
{
    return pEntry && pEntry->m_Filename && strlen(pEntry->m_Filename) == strlen(pPath) &&
           File::Compare(pEntry->m_Filename, pPath);
}

// The first entry of the open package's directory that serves the path, or null.
static SPackageFileEntry* FindEntry(const char* pPath)
{
    if (!PackStream::s_PackageStream || !pPath)
        return nullptr;
    for (unsigned i = 0; i < PackStream::s_PackageFileEntries.Size(); ++i)
    {
        if (IsEntryFor(PackStream::s_PackageFileEntries[i], pPath))
            return PackStream::s_PackageFileEntries[i];
    }
    return nullptr;
}

// Without an entry to serve (no package, no entry for the path, or a refused one) the plain file is opened.
PackStream::PackStream(const char* pFilename)
    : m_Filename(pFilename)
    , m_PackageFileEntry(nullptr)
    , m_FileStream(nullptr)
    , m_MemoryStream(nullptr)
    , m_Buffer(nullptr)
    , m_InPackage(false)
{
    SPackageFileEntry* pEntry = FindEntry(m_Filename.CStr());
    if (pEntry)
        LoadEntry(pEntry);
    if (!m_MemoryStream)
        m_FileStream = OpenPlainFile();
}

PackStream::~PackStream()
{
    delete m_FileStream;
    delete m_MemoryStream;
    delete[] m_Buffer;
}

// Reads an entry's stored bytes and unpacks them into m_Buffer, sized exactly as the entry's
// content. An entry whose numbers disagree with its bytes is refused rather than served, and
// nothing is ever read or written past a buffer. Returns false (and reports) for a refused entry.
bool PackStream::LoadEntry(SPackageFileEntry* pEntry)
{
    // Sizes the streams cannot express, or a plain entry whose two sizes differ, cannot be served.
    const uint64_t Position = uint64_t(s_PackageDataOffset) + pEntry->m_Offset;
    const bool Servable = Position <= INT_MAX && pEntry->m_CompressedSize <= INT_MAX &&
                          pEntry->m_DecompressedSize <= INT_MAX &&
                          (pEntry->m_Compressed || pEntry->m_CompressedSize == pEntry->m_DecompressedSize);

    // The stored bytes: one seek and one read, so the package is read in one piece per file.
    unsigned char* pStored = Servable ? new (std::nothrow) unsigned char[pEntry->m_CompressedSize] : nullptr;
    bool Loaded = pStored != nullptr;
    if (Loaded)
    {
        s_PackageStream->SetPos(int(Position));
        Loaded = s_PackageStream->GetPos() == int(Position) &&
                 (pEntry->m_CompressedSize == 0 || s_PackageStream->Read(int(pEntry->m_CompressedSize), pStored));
    }

    // Compressed content is inflated in one call. zlib writes no further than the length it is
    // given, and content of any other length than the recorded one means the entry is damaged.
    unsigned char* pContent = pStored;
    if (Loaded && pEntry->m_Compressed)
    {
        pContent = new (std::nothrow) unsigned char[pEntry->m_DecompressedSize];
        uLongf Length = pEntry->m_DecompressedSize;
        Loaded = pContent && uncompress(pContent, &Length, pStored, pEntry->m_CompressedSize) == Z_OK &&
                 Length == pEntry->m_DecompressedSize;
        delete[] pStored;
    }

    if (Loaded)
        m_MemoryStream = new MemoryStream(pContent, pEntry->m_DecompressedSize);
    if (!m_MemoryStream)
    {
        delete[] pContent;
        if (PrintManager::GetInstance())
            PrintManager::GetInstance()->Print(nullptr, 0, "Damaged package entry: %s\n", pEntry->m_Filename);
        return false;
    }
    m_Buffer = pContent;
    m_PackageFileEntry = pEntry;
    m_InPackage = true;
    return true;
}

// Every operation goes to the entry's memory stream or to the plain file's stream, with the same
// arguments and the same result. Without either (their allocation failed) the stream acts as an
// empty one that is at its end.
IDataStream* PackStream::GetSource() const
{
    if (m_InPackage)
        return m_MemoryStream;
    return m_FileStream;
}

int PackStream::Read(int NumBytes, void* pBuffer)
{
    IDataStream* pSource = GetSource();
    return pSource ? pSource->Read(NumBytes, pBuffer) : 0;
}

int PackStream::SetPos(int Position)
{
    IDataStream* pSource = GetSource();
    return pSource ? pSource->SetPos(Position) : -1;
}

int PackStream::GetPos()
{
    IDataStream* pSource = GetSource();
    return pSource ? pSource->GetPos() : -1;
}

int PackStream::EOS()
{
    IDataStream* pSource = GetSource();
    return pSource ? pSource->EOS() : 1;
}

int PackStream::Size()
{
    IDataStream* pSource = GetSource();
    return pSource ? pSource->Size() : 0;
}

// Packages are built by tools, never changed by the game: both ways of writing are refused.
int PackStream::Write(int, const void*)
{
    ASSERTDESC(false, "Can't write to a PackStream");
    return 0;
}

// Refused like Write, before anything is formatted: the format and its arguments are never
// read, and nothing is allocated.
int PackStream::PrintF(const char*, ...)
{
    ASSERTDESC(false, "Can't write to a PackStream");
    return 0;
}

// The path as given when a file opens under it, else where the data folders hold it; a file found
// nowhere is opened under its own path, so the file stream reports it as missing.
FileStream* PackStream::OpenPlainFile()
{
    m_PlainPath = DataFolders::Find(m_Filename.CStr());
    return new FileStream(m_PlainPath.CStr(), EFM_Read);
}
