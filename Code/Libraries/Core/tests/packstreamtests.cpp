// packstreamtests -- serving files from packages, the plain-file fallback and damaged entries.
#include "memorystream.h"
#include "package.h"
#include "packstream.h"
#include "reportcapture.h"
#include "streamtestsupport.h"

#include <string>
#include <unistd.h>
#include <zlib.h>

namespace
{

std::string Content(size_t Size, unsigned Seed)
{
    std::string Bytes(Size, '\0');
    for (size_t i = 0; i < Size; ++i)
        Bytes[i] = char("positional sound "[(i + Seed) % 17] + (i / 251));
    return Bytes;
}

std::string Compressed(const std::string& Bytes)
{
    std::string Stored(compressBound(uLong(Bytes.size())), '\0');
    uLongf Length = uLongf(Stored.size());
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(&Stored[0]), &Length,
                       reinterpret_cast<const Bytef*>(Bytes.data()), uLong(Bytes.size())),
              Z_OK);
    Stored.resize(Length);
    return Stored;
}

// Everything a stream holds from its position to its end, read in chunks.
std::string ReadRest(IDataStream& Stream)
{
    std::string Bytes;
    const int Size = Stream.Size();
    char Chunk[256];
    while (Stream.GetPos() < Size)
    {
        const int Count = std::min(int(sizeof(Chunk)), Size - Stream.GetPos());
        if (!Stream.Read(Count, Chunk))
            break;
        Bytes.append(Chunk, size_t(Count));
    }
    return Bytes;
}

std::string WriteReport(const char* pFunction, int Line)
{
    return ExpectedReport("false", "Can't write to a PackStream", pFunction,
                          CoreSourcePath("packstream.cpp").c_str(), Line);
}

class PackStreamTest : public testing::Test
{
protected:
    void TearDown() override { ClosePackage(); }

    std::string Path(const char* pName) const { return m_Scratch.Path(pName); }

    void SavePackage(PackageWriter& Writer)
    {
        ASSERT_TRUE(Writer.Save(Path("data.pak").c_str()));
        ASSERT_TRUE(OpenPackage(Path("data.pak").c_str()));
    }

    ScratchDirectory m_Scratch;
};

} // namespace

// With no package open, a PackStream is a read-only FileStream on the path.
TEST_F(PackStreamTest, PlainFileWithoutPackage)
{
    const std::string Bytes = Content(1000, 3);
    m_Scratch.WriteFile("plain.wav", Bytes);
    ReportCapture Capture;
    Capture.s_Answer = EMBR_Retry;

    PackStream Stream(Path("plain.wav").c_str());
    EXPECT_FALSE(Stream.m_InPackage);
    EXPECT_EQ(Stream.m_PackageFileEntry, nullptr);
    ASSERT_NE(Stream.m_FileStream, nullptr);
    EXPECT_EQ(Stream.m_MemoryStream, nullptr);
    EXPECT_STREQ(Stream.m_Filename.CStr(), Path("plain.wav").c_str());

    EXPECT_EQ(Stream.Size(), 1000);
    EXPECT_EQ(Stream.SetPos(10), 0);
    EXPECT_EQ(Stream.GetPos(), 10);
    EXPECT_EQ(ReadRest(Stream), Bytes.substr(10));
    char Byte;
    EXPECT_EQ(Stream.Read(1, &Byte), 0);
    EXPECT_NE(Stream.EOS(), 0);
    EXPECT_TRUE(Capture.s_Standard.empty());

    EXPECT_EQ(Stream.Write(1, "x"), 0);
    EXPECT_EQ(Stream.PrintF("%d", 1), 0);
    EXPECT_EQ(Capture.s_Standard, WriteReport("PackStream::Write", 157) + WriteReport("PackStream::PrintF", 165));
    EXPECT_EQ(m_Scratch.ReadFile("plain.wav"), Bytes);
}

// A relative name is opened as it stands, against the current directory.
TEST_F(PackStreamTest, RelativeNameUsesCurrentDirectory)
{
    m_Scratch.WriteFile("shot.wav", "RIFF");
    char Previous[4096];
    ASSERT_NE(getcwd(Previous, sizeof(Previous)), nullptr);
    ASSERT_EQ(chdir(Path("").c_str()), 0);
    {
        PackStream Stream("shot.wav");
        EXPECT_EQ(ReadRest(Stream), "RIFF");
    }
    ASSERT_EQ(chdir(Previous), 0);
}

// A missing plain file is reported by the file stream; the stream then has nothing to give.
TEST_F(PackStreamTest, MissingPlainFile)
{
    ReportCapture Capture;
    Capture.s_Answer = EMBR_Retry;
    const std::string Missing = Path("boss.wav");
    PackStream Stream(Missing.c_str());
    EXPECT_EQ(Capture.s_Standard, "Couldn't open file: " + Missing + "\n" +
                                      ExpectedReport("m_TheFile", "", "FileStream::FileStream",
                                                     CoreSourcePath("filestream.cpp").c_str(), 33));
    char Out[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(Stream.Read(4, Out), 0);
    EXPECT_EQ(std::string(Out, 4), "####");
    EXPECT_NE(Stream.EOS(), 0);
    EXPECT_EQ(Stream.Size(), 0);
}

// Compressed and plain entries are served from memory, whatever the case and slashes of the
// request; an entry shadows a plain file of the same name.
TEST_F(PackStreamTest, ServesEntries)
{
    const std::string Boss = Content(20000, 1);
    const std::string Shot = Content(300, 2);
    PackageWriter Writer;
    ASSERT_TRUE(Writer.AddFile("Sounds/Boss.wav", Boss.data(), unsigned(Boss.size()), true));
    ASSERT_TRUE(Writer.AddFile("shot.wav", Shot.data(), unsigned(Shot.size()), false));
    ASSERT_TRUE(Writer.AddFile("silence.wav", "", 0, true));
    ASSERT_TRUE(Writer.AddFile("nothing.wav", "", 0, false));
    SavePackage(Writer);
    m_Scratch.WriteFile("shot.wav", "plain file");
    ReportCapture Capture;

    PackStream BossStream("sounds\\BOSS.WAV");
    ASSERT_TRUE(BossStream.m_InPackage);
    EXPECT_EQ(BossStream.m_FileStream, nullptr);
    ASSERT_NE(BossStream.m_PackageFileEntry, nullptr);
    EXPECT_STREQ(BossStream.m_PackageFileEntry->m_Filename, "Sounds/Boss.wav");
    EXPECT_EQ(BossStream.Size(), 20000);
    EXPECT_EQ(ReadRest(BossStream), Boss);
    EXPECT_TRUE(BossStream.EOS());

    // What a client that opens the package's bytes itself is told: name, position and stored length.
    const SPackageFileEntry& Entry = *BossStream.m_PackageFileEntry;
    const std::string PackageBytes = m_Scratch.ReadFile("data.pak");
    EXPECT_STREQ(PackStream::s_PackageFilename, Path("data.pak").c_str());
    EXPECT_EQ(PackageBytes.substr(PackStream::s_PackageDataOffset + Entry.m_Offset, Entry.m_CompressedSize),
              Compressed(Boss));

    std::string ShotPath = Path("shot.wav");
    PackStream ShotStream("shot.wav");
    ASSERT_TRUE(ShotStream.m_InPackage);
    EXPECT_EQ(ShotStream.Size(), int(ShotStream.m_PackageFileEntry->m_DecompressedSize));
    EXPECT_EQ(ReadRest(ShotStream), Shot);
    EXPECT_EQ(ShotStream.SetPos(5), 1);
    EXPECT_EQ(ReadRest(ShotStream), Shot.substr(5));

    for (const char* pEmpty : {"silence.wav", "nothing.wav"})
    {
        PackStream Empty(pEmpty);
        EXPECT_TRUE(Empty.m_InPackage) << pEmpty;
        EXPECT_EQ(Empty.Size(), 0);
        char Byte;
        EXPECT_EQ(Empty.Read(0, &Byte), 1);
    }
    EXPECT_TRUE(Capture.s_Standard.empty());
}

// hit.wav is listed before hit.wav.old: each request gets its own entry, and a prefix of a
// name is not in the package.
TEST_F(PackStreamTest, LookupFindsTheExactName)
{
    PackageWriter Writer;
    ASSERT_TRUE(Writer.AddFile("hit.wav", "new hit", 7, false));
    ASSERT_TRUE(Writer.AddFile("hit.wav.old", "old hit", 7, true));
    ASSERT_TRUE(Writer.AddFile("HIT.WAV", "shadowed", 8, false));
    SavePackage(Writer);

    PackStream Old("hit.wav.old");
    EXPECT_STREQ(Old.m_PackageFileEntry->m_Filename, "hit.wav.old");
    EXPECT_EQ(ReadRest(Old), "old hit");
    PackStream New("Hit.Wav");
    EXPECT_STREQ(New.m_PackageFileEntry->m_Filename, "hit.wav");
    EXPECT_EQ(ReadRest(New), "new hit");

    ReportCapture Capture;
    Capture.s_Answer = EMBR_Retry;
    PackStream Prefix(Path("hit.wa").c_str());
    EXPECT_FALSE(Prefix.m_InPackage);
    PackStream Empty("");
    EXPECT_FALSE(Empty.m_InPackage);
}

// Damaged entries are refused and reported; the stream falls back to the plain file, if any.
TEST_F(PackStreamTest, DamagedEntriesFallBackToPlainFiles)
{
    const std::string Real = Content(5000, 4);
    const std::string Stored = Compressed(Real);
    std::string Corrupt = Stored;
    for (size_t i = Corrupt.size() / 3; i < Corrupt.size() / 2; ++i)
        Corrupt[i] = char(Corrupt[i] ^ 0x5A);
    const std::string Garbage = Content(64, 9);

    struct SCase
    {
        const char*        m_Name;
        const std::string& m_Stored;
        unsigned           m_DecompressedSize;
    };
    const SCase Cases[] = {
        {"corrupt.wav", Corrupt, 5000},
        {"garbage.wav", Garbage, 5000},
        {"longer.wav", Stored, 6000},     // claims more content than there is
        {"shorter.wav", Stored, 4000},    // claims less: the buffer must not overflow
        {"nothing.wav", Stored, 0},
        {"cut.wav", Stored.substr(0, Stored.size() - 10), 5000},
    };
    PackageWriter Writer;
    for (const SCase& Case : Cases)
        ASSERT_TRUE(Writer.AddStoredFile(Case.m_Name, Case.m_Stored.data(), unsigned(Case.m_Stored.size()),
                                         Case.m_DecompressedSize, true));
    SavePackage(Writer);

    for (const SCase& Case : Cases)
    {
        SCOPED_TRACE(Case.m_Name);
        ReportCapture Capture;
        Capture.s_Answer = EMBR_Retry;
        const std::string Plain = Path(Case.m_Name);
        m_Scratch.WriteFile(Case.m_Name, "plain");
        {
            PackStream Stream(Plain.c_str());
            EXPECT_FALSE(Stream.m_InPackage);
        }
        PackStream Stream(Case.m_Name);
        EXPECT_FALSE(Stream.m_InPackage);
        EXPECT_EQ(Stream.m_PackageFileEntry, nullptr);
        EXPECT_EQ(Stream.m_MemoryStream, nullptr);
        EXPECT_EQ(Stream.m_Buffer, nullptr);
        EXPECT_EQ(Capture.s_Standard, "Damaged package entry: " + std::string(Case.m_Name) + "\n" +
                                          "Couldn't open file: " + Case.m_Name + "\n" +
                                          ExpectedReport("m_TheFile", "", "FileStream::FileStream",
                                                         CoreSourcePath("filestream.cpp").c_str(), 33));
    }

    // With the plain file in the current directory, its bytes are served instead.
    char Previous[4096];
    ASSERT_NE(getcwd(Previous, sizeof(Previous)), nullptr);
    ASSERT_EQ(chdir(Path("").c_str()), 0);
    {
        ReportCapture Capture;
        PackStream Stream("corrupt.wav");
        EXPECT_EQ(ReadRest(Stream), "plain");
        EXPECT_EQ(Capture.s_Standard, "Damaged package entry: corrupt.wav\n");
    }
    ASSERT_EQ(chdir(Previous), 0);
}

// Entries installed by hand are never trusted beyond their package stream: an entry whose
// numbers lie is refused without reading or writing past a buffer.
TEST_F(PackStreamTest, HandInstalledEntriesAreBounded)
{
    char Package[32];
    for (int i = 0; i < 32; ++i)
        Package[i] = char('a' + i % 26);
    MemoryStream PackageStream(Package, sizeof(Package));
    const char Name[] = "x.wav";
    SPackageFileEntry Entries[] = {
        {Name, 0, 8, 16, 0},            // plain, but claims more content than it stores
        {Name, 24, 16, 16, 0},          // runs past the end of the package
        {Name, 0xFFFFFFF0, 4, 4, 0},    // position past anything a stream can reach
        {Name, 0, 0x80000000, 0x80000000, 0},
        {Name, 4, 8, 8, 0},             // sound: served
    };
    PackStream::s_PackageStream = &PackageStream;
    PackStream::s_PackageDataOffset = 4;
    ReportCapture Capture;
    Capture.s_Answer = EMBR_Retry;
    for (SPackageFileEntry& Entry : Entries)
    {
        PackStream::s_PackageFileEntries.Clear();
        PackStream::s_PackageFileEntries.PushBack(&Entry);
        PackStream Stream(Name);
        if (&Entry == &Entries[4])
        {
            EXPECT_TRUE(Stream.m_InPackage);
            EXPECT_EQ(ReadRest(Stream), "ijklmnop");
        }
        else
        {
            EXPECT_FALSE(Stream.m_InPackage) << "entry at offset " << Entry.m_Offset;
        }
    }
    PackStream::s_PackageFileEntries.Clear();
    PackStream::s_PackageStream = nullptr;
    PackStream::s_PackageDataOffset = 0;
}

// Closing the package sends later streams to plain files; streams opened before keep their bytes.
TEST_F(PackStreamTest, ClosingThePackage)
{
    PackageWriter Writer;
    ASSERT_TRUE(Writer.AddFile("wave.wav", "packed", 6, true));
    SavePackage(Writer);
    PackStream Before("wave.wav");
    ClosePackage();

    ReportCapture Capture;
    Capture.s_Answer = EMBR_Retry;
    PackStream After("wave.wav");
    EXPECT_FALSE(After.m_InPackage);
    EXPECT_EQ(ReadRest(Before), "packed");
}
