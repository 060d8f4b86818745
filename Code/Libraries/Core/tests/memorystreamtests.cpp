// memorystreamtests -- transfers, bounds, end of stream and formatted writes of MemoryStream.
#include "memorystream.h"
#include "reportcapture.h"
#include "streamtestsupport.h"

#include <climits>
#include <cstring>
#include <string>

namespace
{

std::string FitReport(const char* pFunction, int Line)
{
    return ExpectedReport("m_Offset + NumBytes <= m_Size", "", pFunction, CoreSourcePath("memorystream.cpp").c_str(),
                          Line);
}

} // namespace

// Reads of 4, 4 and 4 bytes over 10: the third does not fit, copies nothing and stays at 8.
TEST(MemoryStream, ReadPastEndCopiesNothing)
{
    ReportCapture Capture;
    Capture.s_Answer = EMBR_Retry;
    char Block[10] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    MemoryStream Stream(Block, sizeof(Block));
    char Out[4];

    EXPECT_EQ(Stream.Read(4, Out), 1);
    EXPECT_EQ(std::string(Out, 4), "0123");
    EXPECT_EQ(Stream.Read(4, Out), 1);
    EXPECT_EQ(std::string(Out, 4), "4567");
    EXPECT_TRUE(Capture.s_Standard.empty());

    memset(Out, '#', sizeof(Out));
    EXPECT_EQ(Stream.Read(4, Out), 0);
    EXPECT_EQ(std::string(Out, 4), "####");
    EXPECT_EQ(Stream.GetPos(), 8);
    EXPECT_EQ(Capture.s_Standard, FitReport("MemoryStream::Read", 20));

    // The last two bytes still fit, and then the stream is at its end.
    EXPECT_FALSE(Stream.EOS());
    EXPECT_EQ(Stream.Read(2, Out), 1);
    EXPECT_TRUE(Stream.EOS());
    EXPECT_EQ(Stream.Size(), 10);
}

// A write that does not fit leaves the whole block as it was.
TEST(MemoryStream, WritePastEndWritesNothing)
{
    ReportCapture Capture;
    Capture.s_Answer = EMBR_Retry;
    char Block[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
    MemoryStream Stream(Block, sizeof(Block));

    EXPECT_EQ(Stream.Write(4, "WXYZ"), 1);
    EXPECT_EQ(Stream.Write(3, "123"), 0);
    EXPECT_EQ(std::string(Block, 6), "WXYZef");
    EXPECT_EQ(Stream.GetPos(), 4);
    EXPECT_EQ(Capture.s_Standard, FitReport("MemoryStream::Write", 32));
}

// Negative counts and positions past the end never fit: no copy, no wrap-around, offset unchanged.
TEST(MemoryStream, CountsThatNeverFit)
{
    struct SCase
    {
        int m_Position;
        int m_Count;
    };
    const SCase Cases[] = {
        {0, -1}, {8, -2}, {8, INT_MIN}, {0, INT_MAX}, {11, 0}, {-1, 2}, {-4, 4},
    };
    for (const SCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "position " << Case.m_Position << ", count " << Case.m_Count);
        ReportCapture Capture;
        Capture.s_Answer = EMBR_Retry;
        char Block[10] = {};
        char Guard[16];
        memset(Guard, '#', sizeof(Guard));
        MemoryStream Stream(Block, sizeof(Block));
        Stream.SetPos(Case.m_Position);

        EXPECT_EQ(Stream.Read(Case.m_Count, Guard), 0);
        EXPECT_EQ(Stream.Write(Case.m_Count, Guard), 0);
        EXPECT_EQ(Stream.GetPos(), Case.m_Position);
        EXPECT_EQ(std::string(Guard, sizeof(Guard)), std::string(sizeof(Guard), '#'));
        EXPECT_EQ(std::string(Block, sizeof(Block)), std::string(sizeof(Block), '\0'));
        EXPECT_EQ(Capture.s_Standard, FitReport("MemoryStream::Read", 20) + FitReport("MemoryStream::Write", 32));
    }
}

// The end: a full read reaches it; an empty block never reports it; nothing moves through an empty block.
TEST(MemoryStream, EndOfStream)
{
    char Block[10] = {};
    char Out[10];
    MemoryStream Full(Block, sizeof(Block));
    EXPECT_FALSE(Full.EOS());
    EXPECT_EQ(Full.Read(10, Out), 1);
    EXPECT_TRUE(Full.EOS());

    MemoryStream Empty(nullptr, 0);
    EXPECT_FALSE(Empty.EOS());
    EXPECT_EQ(Empty.Size(), 0);
    EXPECT_EQ(Empty.Read(0, Out), 1);
    EXPECT_EQ(Empty.Write(0, Out), 1);
    EXPECT_EQ(Empty.GetPos(), 0);
}

// Formatted text goes in without its terminator; text that does not fit goes nowhere.
TEST(MemoryStream, PrintFWritesTextWithoutTerminator)
{
    ReportCapture Capture;
    Capture.s_Answer = EMBR_Retry;
    char Block[8];
    memset(Block, 'x', sizeof(Block));
    MemoryStream Stream(Block, sizeof(Block));

    EXPECT_EQ(Stream.PrintF("ab%d", 7), 1);
    EXPECT_EQ(std::string(Block, 8), "ab7xxxxx");
    EXPECT_EQ(Stream.GetPos(), 3);

    EXPECT_EQ(Stream.PrintF("%s", "too long"), 0);
    EXPECT_EQ(std::string(Block, 8), "ab7xxxxx");
    EXPECT_EQ(Capture.s_Standard, FitReport("MemoryStream::Write", 32));
}
