// filestreamtests -- reading, writing, sizes, mode checks and missing files of FileStream.
#include "filestream.h"
#include "reportcapture.h"
#include "streamtestsupport.h"

#include <climits>
#include <cstring>
#include <string>

namespace
{

std::string FileStreamReport(const char* pCondition, const char* pFunction, int Line)
{
    return ExpectedReport(pCondition, "", pFunction, CoreSourcePath("filestream.cpp").c_str(), Line);
}

const char kWriteModes[] = "m_FileMode == EFM_Write || m_FileMode == EFM_Append";

} // namespace

// Reading a file block by block; the end shows once a read hits it; Size keeps the position.
TEST(FileStream, ReadsRawBytes)
{
    ScratchDirectory Scratch;
    const std::string Bytes("line\r\nzero\0end", 14);
    Scratch.WriteFile("data.bin", Bytes);
    ReportCapture Capture;

    FileStream Stream(Scratch.Path("data.bin").c_str(), EFM_Read);
    char Out[16] = {};
    EXPECT_EQ(Stream.Read(6, Out), 1);
    EXPECT_EQ(std::string(Out, 6), "line\r\n");
    EXPECT_EQ(Stream.Size(), 14);
    EXPECT_EQ(Stream.GetPos(), 6);
    EXPECT_EQ(Stream.Read(8, Out), 1);
    EXPECT_EQ(std::string(Out, 8), std::string("zero\0end", 8));
    EXPECT_FALSE(Stream.EOS());

    EXPECT_EQ(Stream.Read(1, Out), 0);
    EXPECT_TRUE(Stream.EOS());
    EXPECT_EQ(Stream.SetPos(4), 0);
    EXPECT_EQ(Stream.Read(2, Out), 1);
    EXPECT_EQ(std::string(Out, 2), "\r\n");
    EXPECT_TRUE(Capture.s_Standard.empty());
}

// Write mode empties the file, append mode adds to it; PrintF leaves out the terminator.
TEST(FileStream, WritesAndAppends)
{
    ScratchDirectory Scratch;
    Scratch.WriteFile("out.txt", "old contents");
    const std::string Path = Scratch.Path("out.txt");
    {
        FileStream Stream(Path.c_str(), EFM_Write);
        EXPECT_EQ(Stream.Write(3, "abc"), 1);
        EXPECT_EQ(Stream.PrintF("-%d-", 42), 1);
        EXPECT_EQ(Stream.GetPos(), 7);
    }
    EXPECT_EQ(Scratch.ReadFile("out.txt"), "abc-42-");
    {
        FileStream Stream(Path.c_str(), EFM_Append);
        EXPECT_EQ(Stream.PrintF("%s", "tail"), 1);
    }
    EXPECT_EQ(Scratch.ReadFile("out.txt"), "abc-42-tail");
}

// A transfer against the mode is reported at its own line and then transfers nothing: the file is
// as it was and the stream goes on as if the transfer had not been asked for.
TEST(FileStream, ModeChecks)
{
    ScratchDirectory Scratch;
    Scratch.WriteFile("in.txt", "keep");
    ReportCapture Capture;
    Capture.s_Answer = EMBR_Retry;
    {
        FileStream Reader(Scratch.Path("in.txt").c_str(), EFM_Read);
        EXPECT_EQ(Reader.Write(2, "xy"), 0);
        EXPECT_EQ(Reader.PrintF("%d", 5), 0);
    }
    EXPECT_EQ(Scratch.ReadFile("in.txt"), "keep");
    {
        FileStream Writer(Scratch.Path("out.txt").c_str(), EFM_Write);
        char Out[4] = "";
        EXPECT_EQ(Writer.PrintF("ab"), 1);
        EXPECT_EQ(Writer.Read(1, Out), 0);
        EXPECT_EQ(Writer.PrintF("cd"), 1);
    }
    EXPECT_EQ(Scratch.ReadFile("out.txt"), "abcd");
    // PrintF checks the mode, and so does the Write it makes.
    EXPECT_EQ(Capture.s_Standard, FileStreamReport(kWriteModes, "FileStream::Write", 51) +
                                      FileStreamReport(kWriteModes, "FileStream::PrintF", 58) +
                                      FileStreamReport(kWriteModes, "FileStream::Write", 51) +
                                      FileStreamReport("m_FileMode == EFM_Read", "FileStream::Read", 44));
}

// A missing file: the message, then the check; afterwards the stream fails every operation safely.
TEST(FileStream, MissingFile)
{
    ScratchDirectory Scratch;
    const std::string Path = Scratch.Path("absent.wav");
    ReportCapture Capture;
    Capture.s_Answer = EMBR_Retry;

    FileStream Stream(Path.c_str(), EFM_Read);
    EXPECT_EQ(Capture.s_Standard, "Couldn't open file: " + Path + "\n" +
                                      FileStreamReport("m_TheFile", "FileStream::FileStream", 33));
    ASSERT_EQ(Capture.Boxes(), 1u);
    EXPECT_EQ(Capture.s_StandardAtBox[0], Capture.s_Standard);

    Capture.Reset();
    char Out[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(Stream.Read(4, Out), 0);
    EXPECT_EQ(std::string(Out, 4), "####");
    EXPECT_EQ(Stream.SetPos(0), -1);
    EXPECT_EQ(Stream.GetPos(), -1);
    EXPECT_NE(Stream.EOS(), 0);
    EXPECT_EQ(Stream.Size(), 0);
    EXPECT_TRUE(Capture.s_Standard.empty());

    // The write operations report their mode check and still touch no file.
    EXPECT_EQ(Stream.Write(4, Out), 0);
    EXPECT_EQ(Stream.PrintF("%s", "text"), 0);
}

// A file that cannot be opened for writing (its directory is missing), or no name at all.
TEST(FileStream, UnopenableWrites)
{
    ScratchDirectory Scratch;
    ReportCapture Capture;
    Capture.s_Answer = EMBR_Retry;
    const std::string Path = Scratch.Path("no/such/dir/out.txt");

    FileStream Writer(Path.c_str(), EFM_Write);
    EXPECT_EQ(Writer.Write(3, "abc"), 0);
    EXPECT_EQ(Writer.PrintF("%d", 1), 0);
    FileStream Unnamed(nullptr, EFM_Read);
    EXPECT_EQ(Unnamed.Size(), 0);

    const std::string Report = FileStreamReport("m_TheFile", "FileStream::FileStream", 33);
    EXPECT_EQ(Capture.s_Standard, "Couldn't open file: " + Path + "\n" + Report + "Couldn't open file: \n" + Report);
}

// Negative counts move nothing and leave the position alone.
TEST(FileStream, NegativeCounts)
{
    ScratchDirectory Scratch;
    Scratch.WriteFile("in.txt", "abcdef");
    FileStream Reader(Scratch.Path("in.txt").c_str(), EFM_Read);
    char Out[8];
    memset(Out, '#', sizeof(Out));
    for (int Count : {-1, INT_MIN})
    {
        EXPECT_EQ(Reader.Read(Count, Out), 0);
        EXPECT_EQ(Reader.GetPos(), 0);
    }
    EXPECT_EQ(std::string(Out, 8), "########");

    FileStream Writer(Scratch.Path("out.txt").c_str(), EFM_Write);
    EXPECT_EQ(Writer.Write(-1, Out), 0);
    EXPECT_EQ(Writer.GetPos(), 0);
}
