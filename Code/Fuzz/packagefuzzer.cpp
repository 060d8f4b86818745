// packagefuzzer -- opening damaged packages, looking files up in them and reading entries through
// PackStream.
//
// Input: the bytes of a package file. A reference reader written from the format's description
// decides whether the file is a valid package and what its directory holds; OpenPackage must agree
// exactly. For an open package every entry is then looked up by its own name and by its twin (case
// and slashes flipped): the first entry of the same name must answer, and must serve exactly its
// content (the stored bytes, or what they inflate to) when that content is sound, or be refused
// when it is not. Reads past the end, Write and plain files that do not exist are the only checks
// such input may trip.
#include "fuzzsupport.h"
#include "package.h"
#include "packstream.h"

#include <climits>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace
{
struct SReferenceEntry
{
    std::string  m_Name;
    unsigned int m_Offset;
    unsigned int m_StoredSize;
    unsigned int m_ContentSize;
    unsigned int m_Compressed;
};

struct SReferencePackage
{
    bool                         m_Valid = false;
    unsigned int                 m_DataOffset = 0;
    std::vector<SReferenceEntry> m_Entries;
};

unsigned int GetU32(const uint8_t* pBytes)
{
    return unsigned(pBytes[0]) | unsigned(pBytes[1]) << 8 | unsigned(pBytes[2]) << 16 | unsigned(pBytes[3]) << 24;
}

// The format, read the long way: 64-bit arithmetic throughout, so no check can wrap.
SReferencePackage ReadReference(const uint8_t* pData, size_t Size)
{
    SReferencePackage Package;
    if (Size < 16 || Size > INT_MAX || memcmp(pData, "QPAK", 4) != 0 || GetU32(pData + 4) != 1)
        return Package;
    const uint64_t Count = GetU32(pData + 8);
    const uint64_t DirectorySize = GetU32(pData + 12);
    if (16 + DirectorySize > Size)
        return Package;
    const uint64_t DataOffset = 16 + DirectorySize;
    const uint64_t DataSize = Size - DataOffset;
    uint64_t Cursor = 16;
    for (uint64_t i = 0; i < Count; ++i)
    {
        if (Cursor + 4 > DataOffset)
            return Package;
        const uint64_t NameLength = GetU32(pData + Cursor);
        Cursor += 4;
        if (NameLength == 0 || Cursor + NameLength + 16 > DataOffset)
            return Package;
        SReferenceEntry Entry;
        Entry.m_Name.assign(reinterpret_cast<const char*>(pData + Cursor), size_t(NameLength));
        if (Entry.m_Name.find('\0') != std::string::npos)
            return Package;
        Cursor += NameLength;
        Entry.m_Offset = GetU32(pData + Cursor);
        Entry.m_StoredSize = GetU32(pData + Cursor + 4);
        Entry.m_ContentSize = GetU32(pData + Cursor + 8);
        Entry.m_Compressed = GetU32(pData + Cursor + 12);
        Cursor += 16;
        if (Entry.m_Compressed > 1 || uint64_t(Entry.m_Offset) + Entry.m_StoredSize > DataSize)
            return Package;
        if (!Entry.m_Compressed && Entry.m_StoredSize != Entry.m_ContentSize)
            return Package;
        if (Entry.m_ContentSize > INT_MAX || uint64_t(Entry.m_ContentSize) > uint64_t(Entry.m_StoredSize) * 1032)
            return Package;
        Package.m_Entries.push_back(Entry);
    }
    if (Cursor != DataOffset)
        return Package;
    Package.m_Valid = true;
    Package.m_DataOffset = unsigned(DataOffset);
    return Package;
}

// The content an entry must serve; false when its stored bytes do not yield it.
bool ReferenceContent(const uint8_t* pData, const SReferencePackage& Package, const SReferenceEntry& Entry,
                      std::vector<uint8_t>* pContent)
{
    const uint8_t* pStored = pData + Package.m_DataOffset + Entry.m_Offset;
    if (!Entry.m_Compressed)
    {
        pContent->assign(pStored, pStored + Entry.m_StoredSize);
        return true;
    }
    pContent->assign(Entry.m_ContentSize, 0);
    uLongf Length = Entry.m_ContentSize;
    return uncompress(pContent->data(), &Length, pStored, Entry.m_StoredSize) == Z_OK && Length == Entry.m_ContentSize;
}

// Same length, equal up to ASCII case and slash direction.
bool NamesMatch(const std::string& First, const std::string& Second)
{
    if (First.size() != Second.size())
        return false;
    for (size_t i = 0; i < First.size(); ++i)
    {
        const char A = First[i];
        const char B = Second[i];
        const bool Slashes = (A == '/' || A == '\\') && (B == '/' || B == '\\');
        if (A != B && !Slashes && !(FuzzIsLetter(A) && FuzzIsLetter(B) && (A | 0x20) == (B | 0x20)))
            return false;
    }
    return true;
}

// A name that, when its entry is refused, falls back to a plain file: only names that stay below
// the working directory are tried, so no device or system file is ever opened.
bool IsSafePlainName(const std::string& Name)
{
    return !Name.empty() && Name[0] != '/' && Name[0] != '\\' && Name.find("..") == std::string::npos;
}

// The stream serves exactly Content: read whole, read in pieces, positioned and at its end.
void CheckServed(PackStream& Stream, const std::vector<uint8_t>& Content)
{
    const int Size = int(Content.size());
    FUZZ_CHECK(Stream.Size() == Size);
    std::vector<uint8_t> Read(Content.size() + 8, 0xA5);
    if (Size > 0)
    {
        FUZZ_CHECK(Stream.Read(Size, Read.data()) == 1);
        FUZZ_CHECK(memcmp(Read.data(), Content.data(), Content.size()) == 0);
        FUZZ_CHECK(Stream.EOS());
    }
    FUZZ_CHECK(Stream.Read(1, Read.data()) == 0);   // past the end: reported, nothing moves
    FUZZ_CHECK(Stream.GetPos() == Size);

    const int Piece = 1 + Size % 7;
    FUZZ_CHECK(Stream.SetPos(0) == 1 && Stream.GetPos() == 0);
    int Position = 0;
    while (Position + Piece <= Size)
    {
        FUZZ_CHECK(Stream.Read(Piece, Read.data()) == 1);
        FUZZ_CHECK(memcmp(Read.data(), Content.data() + Position, size_t(Piece)) == 0);
        Position += Piece;
    }
    FUZZ_CHECK(Stream.GetPos() == Position);
    FUZZ_CHECK(Stream.Write(1, Read.data()) == 0);   // read-only: reported
}

// Looks a name up and checks what answers against the reference's first entry of that name.
void CheckLookup(const std::string& Name, const uint8_t* pData, const SReferencePackage& Package)
{
    const SReferenceEntry* pExpected = nullptr;
    unsigned ExpectedIndex = 0;
    for (unsigned i = 0; i < Package.m_Entries.size() && !pExpected; ++i)
    {
        if (NamesMatch(Package.m_Entries[i].m_Name, Name))
        {
            pExpected = &Package.m_Entries[i];
            ExpectedIndex = i;
        }
    }
    std::vector<uint8_t> Content;
    const bool Sound = pExpected && ReferenceContent(pData, Package, *pExpected, &Content);
    if (!Sound && !IsSafePlainName(Name))
        return;

    PackStream Stream(Name.c_str());
    FUZZ_CHECK(Stream.m_InPackage == Sound);
    if (!Sound)
        return;
    FUZZ_CHECK(Stream.m_PackageFileEntry == PackStream::s_PackageFileEntries[ExpectedIndex]);
    CheckServed(Stream, Content);
}

// The package file lives in memory; the C library opens it by its /proc name.
const char* PackagePath(const uint8_t* pData, size_t Size)
{
    static int s_Fd = memfd_create("quarnix-fuzz-package", 0);
    static char s_Path[64];
    FUZZ_CHECK(s_Fd >= 0);
    snprintf(s_Path, sizeof(s_Path), "/proc/self/fd/%d", s_Fd);
    FUZZ_CHECK(ftruncate(s_Fd, 0) == 0);
    FUZZ_CHECK(Size == 0 || pwrite(s_Fd, pData, Size, 0) == ssize_t(Size));
    return s_Path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t Size)
{
    static const char* const s_AllowedChecks[] = {"m_Offset + NumBytes <= m_Size", "m_TheFile", "false", nullptr};
    static const bool s_Started = (FuzzStart(s_AllowedChecks), true);
    (void)s_Started;

    const SReferencePackage Package = ReadReference(pData, Size);
    const bool Opened = OpenPackage(PackagePath(pData, Size));
    FUZZ_CHECK(Opened == Package.m_Valid);
    if (!Opened)
    {
        FUZZ_CHECK(PackStream::s_PackageStream == nullptr && PackStream::s_PackageFileEntries.Size() == 0);
        return 0;
    }

    FUZZ_CHECK(PackStream::s_PackageDataOffset == Package.m_DataOffset);
    FUZZ_CHECK(PackStream::s_PackageFileEntries.Size() == Package.m_Entries.size());
    for (unsigned i = 0; i < Package.m_Entries.size(); ++i)
    {
        const SPackageFileEntry* pEntry = PackStream::s_PackageFileEntries[i];
        const SReferenceEntry& Expected = Package.m_Entries[i];
        FUZZ_CHECK(pEntry->m_Filename == Expected.m_Name && pEntry->m_Offset == Expected.m_Offset &&
                   pEntry->m_CompressedSize == Expected.m_StoredSize &&
                   pEntry->m_DecompressedSize == Expected.m_ContentSize &&
                   pEntry->m_Compressed == Expected.m_Compressed);
    }

    // Lookups; a stream opened before the package closes keeps serving its content.
    const unsigned Lookups = Package.m_Entries.size() < 16 ? unsigned(Package.m_Entries.size()) : 16;
    for (unsigned i = 0; i < Lookups; ++i)
    {
        CheckLookup(Package.m_Entries[i].m_Name, pData, Package);
        CheckLookup(FuzzTwin(Package.m_Entries[i].m_Name), pData, Package);
    }
    CheckLookup("no such entry", pData, Package);
    if (!Package.m_Entries.empty())
    {
        std::vector<uint8_t> Content;
        if (ReferenceContent(pData, Package, Package.m_Entries[0], &Content))
        {
            PackStream Kept(Package.m_Entries[0].m_Name.c_str());
            FUZZ_CHECK(Kept.m_InPackage);
            ClosePackage();
            CheckServed(Kept, Content);
        }
    }
    ClosePackage();
    FUZZ_CHECK(PackStream::s_PackageStream == nullptr && PackStream::s_PackageFileEntries.Size() == 0);
    return 0;
}
