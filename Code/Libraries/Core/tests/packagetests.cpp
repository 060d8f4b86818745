// packagetests -- writing packages, and the validation that opening one does.
#include "package.h"
#include "packstream.h"
#include "reportcapture.h"
#include "streamtestsupport.h"

#include <string>
#include <zlib.h>

namespace
{

// Byte positions in a package whose first entry's name has NameLength bytes.
const size_t kCountAt = 8;
// The header takes 16 bytes: magic at 0, version at 4, the entry count at 8 and the directory size
// here. The first directory record follows at 16 and opens with its name length.
const size_t kDirectorySizeAt = 12;
const size_t kFirstNameLengthAt = 16;
// The name sits between the length field and the other fields, so their positions shift with it.
// For "a.wav", 5 bytes from 20 to 24, the offset is at 25, the stored size at 29, the original
// size at 33 and the flag at 37.
size_t FirstOffsetAt(size_t NameLength) { return 20 + NameLength; }
size_t FirstStoredSizeAt(size_t NameLength) { return 24 + NameLength; }
size_t FirstOriginalSizeAt(size_t NameLength) { return 28 + NameLength; }
size_t FirstFlagAt(size_t NameLength) { return 32 + NameLength; }

// Reads little-endian; At + 3 must lie inside Bytes. Each byte goes through unsigned char first,
// because a signed char such as 0xFF would widen to 0xFFFFFFFF and spoil the higher bytes.
unsigned GetU32(const std::string& Bytes, size_t At)
{
    return unsigned((unsigned char)Bytes[At]) | unsigned((unsigned char)Bytes[At + 1]) << 8 |
           unsigned((unsigned char)Bytes[At + 2]) << 16 | unsigned((unsigned char)Bytes[At + 3]) << 24;
}

// Overwrites four existing bytes, low byte first as GetU32 reads them, and leaves the length of
// Bytes unchanged.
void PutU32(std::string& Bytes, size_t At, unsigned Value)
{
    for (int i = 0; i < 4; ++i)
        Bytes[At + i] = char((Value >> (8 * i)) & 0xFF);
}

// The 16-character text repeats, so the result compresses well, while the XOR value grows by one
// every 97 bytes and keeps long content from being purely periodic. Seed moves the starting
// character: seed 7 begins with "me space".
std::string Content(size_t Size, unsigned Seed)
{
    std::string Bytes(Size, '\0');
    for (size_t i = 0; i < Size; ++i)
        Bytes[i] = char("wireframe space "[(i + Seed) % 16] ^ (i / 97));
    return Bytes;
}

class Package : public testing::Test
{
protected:
    // The open package lives in static members of PackStream, so one left open would carry over
    // into the next test.
    void TearDown() override { ClosePackage(); }

    // A package of two files: "a.wav" compressed, then "b.wav" as it is.
    std::string WriteTwoFilePackage()
    {
        // The order of the AddFile calls matters: the First...At helpers and the layout checks
        // expect the record of "a.wav" to come first.
        PackageWriter Writer;
        EXPECT_TRUE(Writer.AddFile("a.wav", m_First.data(), unsigned(m_First.size()), true));
        EXPECT_TRUE(Writer.AddFile("b.wav", m_Second.data(), unsigned(m_Second.size()), false));
        EXPECT_TRUE(Writer.Save(m_Scratch.Path("two.pak").c_str()));
        return m_Scratch.ReadFile("two.pak");
    }

    // Checks all four statics, so a refused or closed package can't leave a stale name, offset or
    // entry behind.
    void ExpectNoPackage()
    {
        EXPECT_EQ(PackStream::s_PackageStream, nullptr);
        EXPECT_EQ(PackStream::s_PackageFilename, nullptr);
        EXPECT_EQ(PackStream::s_PackageDataOffset, 0u);
        EXPECT_EQ(PackStream::s_PackageFileEntries.Size(), 0u);
    }

    ScratchDirectory  m_Scratch;
    const std::string m_First = Content(3000, 1);
    const std::string m_Second = Content(40, 7);
};

} // namespace

// The written layout: header, directory records, then the stored bytes back to back.
TEST_F(Package, WrittenLayout)
{
    const std::string Bytes = WriteTwoFilePackage();
    // An assertion that stops the test, since the reads below index straight into the 16-byte
    // header.
    ASSERT_GE(Bytes.size(), 16u);
    EXPECT_EQ(Bytes.substr(0, 4), "QPAK");
    EXPECT_EQ(GetU32(Bytes, 4), 1u);
    EXPECT_EQ(GetU32(Bytes, kCountAt), 2u);
    const unsigned DirectorySize = GetU32(Bytes, kDirectorySizeAt);
    // Each record has five 4-byte fields and a 5-byte name, so the two take 50 bytes.
    EXPECT_EQ(DirectorySize, 2 * (20u + 5u));
    EXPECT_EQ(GetU32(Bytes, kFirstNameLengthAt), 5u);
    EXPECT_EQ(Bytes.substr(20, 5), "a.wav");
    EXPECT_EQ(GetU32(Bytes, FirstOffsetAt(5)), 0u);
    EXPECT_EQ(GetU32(Bytes, FirstOriginalSizeAt(5)), m_First.size());
    EXPECT_EQ(GetU32(Bytes, FirstFlagAt(5)), 1u);

    // The stored bytes of "a.wav" are a zlib stream that uncompress reads back.
    const unsigned StoredSize = GetU32(Bytes, FirstStoredSizeAt(5));
    // Entry offsets count from the end of the directory, so offset 0 is byte 16 + 50 = 66 of the
    // file.
    const std::string Stored = Bytes.substr(16 + DirectorySize, StoredSize);
    std::string Inflated(m_First.size(), '\0');
    // uncompress takes the buffer's capacity in Length and replaces it with the number of bytes it
    // wrote.
    uLongf Length = uLongf(Inflated.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(&Inflated[0]), &Length,
                         reinterpret_cast<const Bytef*>(Stored.data()), uLong(Stored.size())),
              Z_OK);
    EXPECT_EQ(Inflated, m_First);
    EXPECT_LT(StoredSize, m_First.size());

    // "b.wav" follows as it is, and ends the file.
    EXPECT_EQ(Bytes.substr(16 + DirectorySize + StoredSize), m_Second);
}

// Opening installs the directory, the stream, the name and the data area for PackStream.
TEST_F(Package, OpenInstallsDirectory)
{
    WriteTwoFilePackage();
    const std::string Path = m_Scratch.Path("two.pak");
    ASSERT_TRUE(OpenPackage(Path.c_str()));
    ASSERT_EQ(PackStream::s_PackageFileEntries.Size(), 2u);
    EXPECT_NE(PackStream::s_PackageStream, nullptr);
    EXPECT_STREQ(PackStream::s_PackageFilename, Path.c_str());
    EXPECT_EQ(PackStream::s_PackageDataOffset, 16u + 50u);

    const SPackageFileEntry& First = *PackStream::s_PackageFileEntries[0];
    const SPackageFileEntry& Second = *PackStream::s_PackageFileEntries[1];
    EXPECT_STREQ(First.m_Filename, "a.wav");
    EXPECT_EQ(First.m_DecompressedSize, m_First.size());
    EXPECT_NE(First.m_Compressed, 0u);
    EXPECT_STREQ(Second.m_Filename, "b.wav");
    // The first entry starts at offset 0, so its stored size is where the second begins.
    EXPECT_EQ(Second.m_Offset, First.m_CompressedSize);
    EXPECT_EQ(Second.m_CompressedSize, m_Second.size());
    EXPECT_EQ(Second.m_DecompressedSize, m_Second.size());
    EXPECT_EQ(Second.m_Compressed, 0u);

    // TearDown calls ClosePackage again after this, so closing with no package open has to work.
    ClosePackage();
    ExpectNoPackage();
}

// Every truncation of a valid package is refused, and nothing stays open.
TEST_F(Package, TruncatedPackagesAreRefused)
{
    const std::string Bytes = WriteTwoFilePackage();
    const std::string Path = m_Scratch.Path("cut.pak");
    ReportCapture Capture;
    for (size_t Length = 0; Length < Bytes.size(); ++Length)
    {
        m_Scratch.WriteFile("cut.pak", Bytes.substr(0, Length));
        EXPECT_FALSE(OpenPackage(Path.c_str())) << "cut to " << Length << " bytes";
        ExpectNoPackage();
    }
    // A malformed package is reported as text only and raises no assertion box.
    EXPECT_EQ(Capture.Boxes(), 0u);
    // The capture gathers the messages of every cut, so the reasons are searched for, not compared
    // whole.
    EXPECT_NE(Capture.s_Standard.find("Couldn't open package " + Path + ": the file is too short to be a package\n"),
              std::string::npos);
    EXPECT_NE(Capture.s_Standard.find("Couldn't open package " + Path + ": an entry lies outside the data area\n"),
              std::string::npos);

    // The uncut bytes at the same path do open, which ties the refusals to the missing bytes.
    m_Scratch.WriteFile("cut.pak", Bytes);
    EXPECT_TRUE(OpenPackage(Path.c_str()));
}

// Directories that lie about themselves are refused with the reason; the package before is closed.
TEST_F(Package, LyingDirectoriesAreRefused)
{
    const std::string Valid = WriteTwoFilePackage();
    const unsigned DirectorySize = GetU32(Valid, kDirectorySizeAt);
    const unsigned StoredSize = GetU32(Valid, FirstStoredSizeAt(5));
    // The data area holds both stored files, so this is StoredSize + 40.
    const unsigned DataSize = unsigned(Valid.size()) - 16 - DirectorySize;
    struct SCase
    {
        const char* m_What;
        // PutU32 replaces four bytes from here. The "name" case at 22 zeroes "wav" in bytes 22 to
        // 24, and byte 25, the low byte of an offset that is already 0.
        size_t      m_At;
        // Some values would wrap in 32-bit sums: a directory size of 0xFFFFFFF0 plus the 16-byte
        // header gives 0, as does a name length of 0xFFFFFFFC plus its own 4-byte field.
        unsigned    m_Value;
        const char* m_Reason;
    };
    // Several values sit just past a limit. Three records need at least 60 bytes, but the
    // directory has 50; a count of 1 leaves 25 over. A name of 40 makes a 60-byte record. The
    // first offset case is 41, one more than the 40 bytes that remain beside the stored data.
    const SCase Cases[] = {
        {"magic", 0, 0x4B415050, "the file is not a package"},
        {"version", 4, 2, "the package format version is not supported"},
        {"count", kCountAt, 3, "the directory is too small for its entries"},
        {"count", kCountAt, 0xFFFFFFFF, "the directory is too small for its entries"},
        {"count", kCountAt, 1, "the directory has bytes beyond its records"},
        {"directory size", kDirectorySizeAt, unsigned(Valid.size()), "the directory runs past the end of the file"},
        {"directory size", kDirectorySizeAt, 0xFFFFFFF0, "the directory runs past the end of the file"},
        {"directory size", kDirectorySizeAt, DirectorySize - 1, "the directory ends inside a record"},
        {"name length", kFirstNameLengthAt, 0, "the directory ends inside a record"},
        {"name length", kFirstNameLengthAt, 0xFFFFFFFC, "the directory ends inside a record"},
        {"name length", kFirstNameLengthAt, 40, "the directory ends inside a record"},
        {"name", 22, 0, "a name holds a zero byte"},
        {"offset", FirstOffsetAt(5), DataSize - StoredSize + 1, "an entry lies outside the data area"},
        {"offset", FirstOffsetAt(5), 0xFFFFFFFF, "an entry lies outside the data area"},
        {"stored size", FirstStoredSizeAt(5), DataSize + 1, "an entry lies outside the data area"},
        {"stored size", FirstStoredSizeAt(5), 0xFFFFFFFF, "an entry lies outside the data area"},
        {"original size", FirstOriginalSizeAt(5), StoredSize * 1032 + 1, "an entry claims more content than its data can hold"},
        {"original size", FirstOriginalSizeAt(5), 0x80000000, "an entry claims more content than its data can hold"},
        {"flag", FirstFlagAt(5), 2, "an entry has an unknown compressed flag"},
        {"flag", FirstFlagAt(5), 0, "a plain entry has two different sizes"},
    };
    const std::string Path = m_Scratch.Path("lie.pak");
    for (const SCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << Case.m_What << " set to " << Case.m_Value);
        // Each round opens the valid package first, so that ExpectNoPackage below also shows that
        // a failed open closes the one before it.
        ASSERT_TRUE(OpenPackage(m_Scratch.Path("two.pak").c_str()));
        // Starts from the valid bytes each time, so a case has just one wrong field and one
        // expected reason.
        std::string Bytes = Valid;
        PutU32(Bytes, Case.m_At, Case.m_Value);
        m_Scratch.WriteFile("lie.pak", Bytes);

        ReportCapture Capture;
        EXPECT_FALSE(OpenPackage(Path.c_str()));
        EXPECT_EQ(Capture.s_Standard, "Couldn't open package " + Path + ": " + Case.m_Reason + "\n");
        ExpectNoPackage();
    }
}

// A compressed entry may claim up to 1032 bytes of content per stored byte.
TEST_F(Package, InflateRatioLimit)
{
    std::string Bytes = WriteTwoFilePackage();
    const unsigned StoredSize = GetU32(Bytes, FirstStoredSizeAt(5));
    // One less than the value refused in LyingDirectoriesAreRefused. The data really inflates to
    // 3000 bytes, so success here also shows that opening checks the bound without inflating the
    // entry.
    PutU32(Bytes, FirstOriginalSizeAt(5), StoredSize * 1032);
    m_Scratch.WriteFile("ratio.pak", Bytes);
    EXPECT_TRUE(OpenPackage(m_Scratch.Path("ratio.pak").c_str()));
}

// A missing package is reported by the file stream; an empty package is valid.
TEST_F(Package, MissingAndEmptyPackages)
{
    ReportCapture Capture;
    Capture.s_Answer = EMBR_Retry;
    const std::string Missing = m_Scratch.Path("missing.pak");
    EXPECT_FALSE(OpenPackage(Missing.c_str()));
    // Only the start is compared, because the file stream's assertion report can follow this
    // message.
    EXPECT_EQ(Capture.s_Standard.find("Couldn't open file: " + Missing + "\n"), 0u);
    ExpectNoPackage();

    PackageWriter Writer;
    ASSERT_TRUE(Writer.Save(m_Scratch.Path("empty.pak").c_str()));
    // The explicit length of 16 is needed because the literal holds zero bytes, where a plain C
    // string would end.
    EXPECT_EQ(m_Scratch.ReadFile("empty.pak"), std::string("QPAK\1\0\0\0\0\0\0\0\0\0\0\0", 16));
    EXPECT_TRUE(OpenPackage(m_Scratch.Path("empty.pak").c_str()));
    EXPECT_EQ(PackStream::s_PackageFileEntries.Size(), 0u);
    // The stream tells an open package without entries from no package at all.
    EXPECT_NE(PackStream::s_PackageStream, nullptr);
}

// The writer refuses what it cannot store.
TEST_F(Package, WriterRefusals)
{
    ReportCapture Capture;
    Capture.s_Answer = EMBR_Retry;
    PackageWriter Writer;
    EXPECT_FALSE(Writer.AddFile("", "x", 1, false));
    EXPECT_FALSE(Writer.AddFile(nullptr, "x", 1, true));
    EXPECT_FALSE(Writer.AddFile("x", nullptr, 1, false));
    // A null pointer is accepted when the size is 0, even for a compressed entry; with size 1, as
    // above, it is refused.
    EXPECT_TRUE(Writer.AddFile("x", nullptr, 0, true));
    // A failed Save leaves the writer usable, as the next Save of the same writer shows.
    EXPECT_FALSE(Writer.Save(m_Scratch.Path("no/such/dir.pak").c_str()));
    EXPECT_TRUE(Writer.Save(m_Scratch.Path("one.pak").c_str()));
}
