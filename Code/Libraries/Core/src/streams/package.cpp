// package -- the package file format: opening a package for PackStream, and writing one.
#include "package.h"

#include "engineassert.h"
#include "filestream.h"
#include "packstream.h"
#include "printmanager.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <zlib.h>

// What an open package owns; PackStream's directory points into s_Entries.
static SPackageFileEntry* s_Entries = nullptr;
// The m_Filename of each entry in s_Entries points into this block, so the two are installed and
// released together.
static char*              s_Names = nullptr;
static char*              s_Filename = nullptr;
static FileStream*        s_Stream = nullptr;

static unsigned int GetU32(const unsigned char* pBytes)
{
    // Each byte is widened to unsigned before its shift, so a top byte of 128 or more cannot
    // overflow a signed int. The bytes 16, 1, 0, 0 give 16 + 256 = 272 on any host byte order.
    return unsigned(pBytes[0]) | unsigned(pBytes[1]) << 8 | unsigned(pBytes[2]) << 16 | unsigned(pBytes[3]) << 24;
}

static void PutU32(unsigned char* pBytes, unsigned int Value)
{
    pBytes[0] = (unsigned char)(Value);
    pBytes[1] = (unsigned char)(Value >> 8);
    pBytes[2] = (unsigned char)(Value >> 16);
    pBytes[3] = (unsigned char)(Value >> 24);
}

// A package read from a stream, before it is installed.
struct SPackageDirectory
{
    SPackageFileEntry* m_Entries;      // m_Count entries
    char*              m_Names;        // the entries' names, each zero-terminated
    unsigned int       m_Count;        // number of entries
    unsigned int       m_DataOffset;   // where the data area starts in the file
};

// Parses the N records of a directory of Size bytes into pDirectory (whose buffers hold N entries
// and Size name bytes). Returns null, or what is wrong.
static const char* ParseRecords(const unsigned char* pRecords, unsigned int Size, unsigned int DataSize,
                                SPackageDirectory* pDirectory)
{
    unsigned int Cursor = 0;
    char* pName = pDirectory->m_Names;
    for (unsigned int i = 0; i < pDirectory->m_Count; ++i)
    {
        // Cursor never passes Size, so Size - Cursor is the count of bytes left and cannot wrap.
        if (Size - Cursor < 4)
            return "the directory ends inside a record";
        const unsigned int NameLength = GetU32(pRecords + Cursor);
        Cursor += 4;
        // The order of the tests matters: NameLength is known to fit before it is subtracted.
        // After the name, 20 - 4 = 16 bytes must remain for the four fixed fields. With Size 21, a
        // 1-byte name leaves 21 - 4 - 1 = 16 and passes; a 2-byte name leaves 15 and is refused.
        if (NameLength == 0 || NameLength > Size - Cursor || Size - Cursor - NameLength < kPackageRecordFixedSize - 4)
            return "the directory ends inside a record";
        // Names are handled as C strings from here on, so a zero byte inside one would cut it
        // short of its recorded length.
        if (memchr(pRecords + Cursor, 0, NameLength))
            return "a name holds a zero byte";
        memcpy(pName, pRecords + Cursor, NameLength);
        // The record holds no terminator, so one is added here, and pName later moves on by
        // NameLength + 1 to keep the names apart.
        pName[NameLength] = 0;
        Cursor += NameLength;

        SPackageFileEntry& Entry = pDirectory->m_Entries[i];
        Entry.m_Filename = pName;
        Entry.m_Offset = GetU32(pRecords + Cursor);
        Entry.m_CompressedSize = GetU32(pRecords + Cursor + 4);
        Entry.m_DecompressedSize = GetU32(pRecords + Cursor + 8);
        Entry.m_Compressed = GetU32(pRecords + Cursor + 12);
        Cursor += 16;
        pName += NameLength + 1;

        if (Entry.m_Compressed > 1)
            return "an entry has an unknown compressed flag";
        // The sum is made in 64 bits: an offset of 4294967295 with a size of 2 would wrap to 1 in
        // 32 bits and pass.
        if (uint64_t(Entry.m_Offset) + Entry.m_CompressedSize > DataSize)
            return "an entry lies outside the data area";
        if (!Entry.m_Compressed && Entry.m_CompressedSize != Entry.m_DecompressedSize)
            return "a plain entry has two different sizes";
        // Ten stored bytes may claim at most 10 * 1032 = 10320 bytes of content, and an entry with
        // no stored bytes may claim none. The INT_MAX limit keeps the size within what a stream's
        // int sizes can express.
        if (Entry.m_DecompressedSize > INT_MAX ||
            uint64_t(Entry.m_DecompressedSize) > uint64_t(Entry.m_CompressedSize) * kPackageMaxInflateRatio)
            return "an entry claims more content than its data can hold";
    }
    // With a count of zero the loop reads nothing, so only an empty directory passes here.
    if (Cursor != Size)
        return "the directory has bytes beyond its records";
    return nullptr;
}

// Reads and validates the header and the directory. Returns null, or what is wrong; on success
// pDirectory owns new buffers.
static const char* ReadDirectory(FileStream* pStream, SPackageDirectory* pDirectory)
{
    // A file too large for an int gives -1 here. The cast of kPackageHeaderSize below keeps the
    // comparison signed, so -1 is refused instead of turning into a huge unsigned size.
    const int FileSize = pStream->Size();
    unsigned char Header[kPackageHeaderSize];
    if (FileSize < int(kPackageHeaderSize) || pStream->SetPos(0) != 0 || !pStream->Read(sizeof(Header), Header))
        return "the file is too short to be a package";
    if (memcmp(Header, kPackageMagic, sizeof(kPackageMagic)) != 0)
        return "the file is not a package";
    if (GetU32(Header + 4) != kPackageVersion)
        return "the package format version is not supported";

    const unsigned int Count = GetU32(Header + 8);
    const unsigned int Size = GetU32(Header + 12);
    // FileSize is at least 16 by now, so the subtraction cannot wrap. Passing this test also
    // bounds Size below INT_MAX, which the int cast for the read relies on.
    if (Size > unsigned(FileSize) - kPackageHeaderSize)
        return "the directory runs past the end of the file";
    // The smallest record takes 21 bytes, with a 1-byte name, so a directory of 210 bytes can hold
    // at most 10 entries. Testing this first keeps a false count from driving the allocation of
    // the entries.
    if (Count > Size / (kPackageRecordFixedSize + 1))
        return "the directory is too small for its entries";

    // Every name takes its length plus a terminator, never more than its record, so Size bytes
    // hold all the names.
    unsigned char* pRecords = new (std::nothrow) unsigned char[Size];
    pDirectory->m_Entries = new (std::nothrow) SPackageFileEntry[Count];
    pDirectory->m_Names = new (std::nothrow) char[Size];
    pDirectory->m_Count = Count;
    // The directory is known to end within the file, so FileSize minus this offset, the data
    // area's size handed to ParseRecords, cannot wrap.
    pDirectory->m_DataOffset = kPackageHeaderSize + Size;
    const char* pProblem = nullptr;
    if (!pRecords || !pDirectory->m_Entries || !pDirectory->m_Names)
        pProblem = "out of memory";
    else if (Size > 0 && !pStream->Read(int(Size), pRecords))
        pProblem = "the directory cannot be read";
    else
        pProblem = ParseRecords(pRecords, Size, unsigned(FileSize) - pDirectory->m_DataOffset, pDirectory);
    // The raw records can go on success too, since ParseRecords has copied the names and decoded
    // the numbers.
    delete[] pRecords;
    if (pProblem)
    {
        // After a failure the pointers in pDirectory are stale, so the caller must not use or free
        // them.
        delete[] pDirectory->m_Entries;
        delete[] pDirectory->m_Names;
    }
    return pProblem;
}

bool OpenPackage(const char* pFilename)
{
    // The old package goes first, so a failure at any later step leaves none open.
    ClosePackage();
    ASSERT(pFilename);
    if (!pFilename)
        return false;

    FileStream* pStream = new FileStream(pFilename, EFM_Read);
    if (!pStream->IsOpen())
    {
        delete pStream;
        return false;
    }
    SPackageDirectory Directory = {};
    const char* pProblem = ReadDirectory(pStream, &Directory);
    const size_t NameLength = strlen(pFilename);
    // The name is copied before anything is installed, so running out of memory here can still be
    // undone by freeing the directory. ReadDirectory has already freed its buffers when it reports
    // a problem, hence the test on pProblem.
    char* pFilenameCopy = pProblem ? nullptr : new (std::nothrow) char[NameLength + 1];
    if (!pProblem && !pFilenameCopy)
    {
        pProblem = "out of memory";
        delete[] Directory.m_Entries;
        delete[] Directory.m_Names;
    }
    if (pProblem)
    {
        if (PrintManager::GetInstance())
            PrintManager::GetInstance()->Print(nullptr, 0, "Couldn't open package %s: %s\n", pFilename, pProblem);
        delete pStream;
        return false;
    }

    memcpy(pFilenameCopy, pFilename, NameLength + 1);
    // Ownership passes from the locals to the statics here, and ClosePackage releases it all.
    s_Entries = Directory.m_Entries;
    s_Names = Directory.m_Names;
    s_Filename = pFilenameCopy;
    s_Stream = pStream;
    // PackStream gets pointers into s_Entries in directory order, so that array must stay in place
    // while the package is open.
    for (unsigned int i = 0; i < Directory.m_Count; ++i)
        PackStream::s_PackageFileEntries.PushBack(&s_Entries[i]);
    PackStream::s_PackageStream = pStream;
    PackStream::s_PackageFilename = s_Filename;
    PackStream::s_PackageDataOffset = Directory.m_DataOffset;
    return true;
}

void ClosePackage()
{
    // PackStream lets go of its pointers before the memory behind them is freed. Resetting the
    // statics afterwards makes a second call harmless, as deleting null does nothing.
    PackStream::s_PackageFileEntries.Clear();
    PackStream::s_PackageStream = nullptr;
    PackStream::s_PackageFilename = nullptr;
    PackStream::s_PackageDataOffset = 0;
    delete s_Stream;
    delete[] s_Entries;
    delete[] s_Names;
    delete[] s_Filename;
    s_Stream = nullptr;
    s_Entries = nullptr;
    s_Names = nullptr;
    s_Filename = nullptr;
}

PackageWriter::~PackageWriter()
{
    // SEntry has no destructor of its own, so the buffers of each accepted entry are freed by
    // hand.
    for (unsigned int i = 0; i < m_Entries.Size(); ++i)
    {
        delete[] m_Entries[i].m_Name;
        delete[] m_Entries[i].m_Stored;
    }
}

bool PackageWriter::AddFile(const char* pName, const void* pData, unsigned int Size, bool Compress)
{
    ASSERT(pData || Size == 0);
    if (!pData && Size != 0)
        return false;
    if (!Compress)
        return AddStoredFile(pName, pData, Size, Size, false);

    // StoredSize goes into compress as the buffer's capacity, the worst case for Size bytes, and
    // comes back as the length actually written. The entry records that length; the buffer keeps
    // its larger allocation.
    uLongf StoredSize = compressBound(Size);
    unsigned char* pStored = StoredSize <= UINT_MAX ? new (std::nothrow) unsigned char[StoredSize] : nullptr;
    const Bytef* pSource = pData ? static_cast<const Bytef*>(pData) : reinterpret_cast<const Bytef*>("");
    if (!pStored || compress(pStored, &StoredSize, pSource, Size) != Z_OK)
    {
        delete[] pStored;
        return false;
    }
    return AddEntry(pName, pStored, unsigned(StoredSize), Size, true);
}

bool PackageWriter::AddStoredFile(const char* pName, const void* pStored, unsigned int StoredSize,
                                  unsigned int DecompressedSize, bool Compressed)
{
    ASSERT(pStored || StoredSize == 0);
    if (!pStored && StoredSize != 0)
        return false;
    // A size of zero still yields a non-null pointer, so an empty file is not mistaken for a
    // failed allocation.
    unsigned char* pCopy = new (std::nothrow) unsigned char[StoredSize];
    if (!pCopy)
        return false;
    if (StoredSize > 0)
        memcpy(pCopy, pStored, StoredSize);
    return AddEntry(pName, pCopy, StoredSize, DecompressedSize, Compressed);
}

// Takes ownership of pStored, also when the entry is refused.
bool PackageWriter::AddEntry(const char* pName, unsigned char* pStored, unsigned int StoredSize,
                             unsigned int DecompressedSize, bool Compressed)
{
    ASSERT(pName);
    const size_t NameLength = pName ? strlen(pName) : 0;
    // A null name, an empty name and a failed allocation all leave pNameCopy null and share one
    // exit, which frees pStored.
    char* pNameCopy = NameLength > 0 && NameLength < INT_MAX ? new (std::nothrow) char[NameLength + 1] : nullptr;
    if (!pNameCopy)
    {
        delete[] pStored;
        return false;
    }
    memcpy(pNameCopy, pName, NameLength + 1);

    SEntry Entry;
    Entry.m_Name = pNameCopy;
    Entry.m_NameLength = unsigned(NameLength);
    Entry.m_Stored = pStored;
    Entry.m_StoredSize = StoredSize;
    Entry.m_DecompressedSize = DecompressedSize;
    Entry.m_Compressed = Compressed;
    const unsigned int Count = m_Entries.Size();
    m_Entries.PushBack(Entry);
    // A count that has not grown means the entry was not stored. The destructor would never see
    // its buffers, so they are freed here.
    if (m_Entries.Size() == Count)
    {
        delete[] pNameCopy;
        delete[] pStored;
        return false;
    }
    return true;
}

bool PackageWriter::Save(const char* pFilename) const
{
    // Sizes first: the whole package must stay within the positions a stream can express.
    uint64_t DirectorySize = 0;
    uint64_t DataSize = 0;
    for (unsigned int i = 0; i < m_Entries.Size(); ++i)
    {
        DirectorySize += kPackageRecordFixedSize + uint64_t(m_Entries[i].m_NameLength);
        DataSize += m_Entries[i].m_StoredSize;
    }
    // One entry with a 5-byte name and 100 stored bytes needs 16 + 25 + 100 = 141 bytes. The
    // 64-bit sums cannot wrap on the way, and passing this test makes the narrowing casts below
    // lossless.
    if (kPackageHeaderSize + DirectorySize + DataSize > INT_MAX)
        return false;

    const unsigned int HeadSize = kPackageHeaderSize + unsigned(DirectorySize);
    unsigned char* pHead = new (std::nothrow) unsigned char[HeadSize];
    if (!pHead)
        return false;
    memcpy(pHead, kPackageMagic, sizeof(kPackageMagic));
    PutU32(pHead + 4, kPackageVersion);
    PutU32(pHead + 8, m_Entries.Size());
    PutU32(pHead + 12, unsigned(DirectorySize));
    unsigned char* pRecord = pHead + kPackageHeaderSize;
    // Offsets count from the start of the data area, not of the file: stored sizes of 100 and 40
    // get offsets 0 and 100. The write loop below must keep this same order.
    unsigned int Offset = 0;
    for (unsigned int i = 0; i < m_Entries.Size(); ++i)
    {
        const SEntry& Entry = m_Entries[i];
        PutU32(pRecord, Entry.m_NameLength);
        memcpy(pRecord + 4, Entry.m_Name, Entry.m_NameLength);
        pRecord += 4 + Entry.m_NameLength;
        PutU32(pRecord, Offset);
        PutU32(pRecord + 4, Entry.m_StoredSize);
        PutU32(pRecord + 8, Entry.m_DecompressedSize);
        PutU32(pRecord + 12, Entry.m_Compressed ? 1 : 0);
        pRecord += 16;
        Offset += Entry.m_StoredSize;
    }

    // Opening for writing empties an existing file, so the size check and the building of the head
    // come first and a failure there leaves that file untouched.
    FileStream Stream(pFilename, EFM_Write);
    bool Written = Stream.IsOpen() && Stream.Write(int(HeadSize), pHead);
    // Empty entries are skipped because fwrite reports 0 for a zero-sized block, which would look
    // like a failure. The loop stops at the first write that fails.
    for (unsigned int i = 0; Written && i < m_Entries.Size(); ++i)
        Written = m_Entries[i].m_StoredSize == 0 || Stream.Write(int(m_Entries[i].m_StoredSize), m_Entries[i].m_Stored);
    delete[] pHead;
    return Written;
}
