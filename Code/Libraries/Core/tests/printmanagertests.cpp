// printmanagertests -- thresholds, formatting and outputs of the debug-print router.
#include "printmanager.h"
#include "memorystream.h"
#include "reportcapture.h"

#include <string>

// One instance, always the same.
TEST(PrintManager, SingleInstance)
{
    PrintManager* pFirst = PrintManager::GetInstance();
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(PrintManager::GetInstance(), pFirst);
    EXPECT_NE(pFirst->m_PrintBuffer, nullptr);
}

// With no channel levels set, the threshold is 0 for every channel.
TEST(PrintManager, DefaultThreshold)
{
    ReportCapture Capture;
    PrintManager::GetInstance()->Print("Audio", 1, "hidden\n");
    PrintManager::GetInstance()->Print(nullptr, 1, "hidden\n");
    EXPECT_TRUE(Capture.s_Standard.empty());
    PrintManager::GetInstance()->Print("Audio", 0, "shown %d\n", 1);
    PrintManager::GetInstance()->Print(nullptr, -5, "shown %s\n", "2");
    EXPECT_EQ(Capture.s_Standard, "shown 1\nshown 2\n");
    EXPECT_EQ(Capture.s_Debug, Capture.s_Standard);
}

// Formatting is bounded by the 2048-byte buffer.
TEST(PrintManager, LongTextIsCut)
{
    ReportCapture Capture;
    std::string Long(5000, 'y');
    PrintManager::GetInstance()->Print(nullptr, 0, "%s", Long.c_str());
    EXPECT_EQ(Capture.s_Standard, std::string(2047, 'y'));
}

// A channel's own level decides; a channel without an entry takes the default channel's level.
TEST(PrintManager, ChannelLevels)
{
    ReportCapture Capture;
    PrintManager* pManager = PrintManager::GetInstance();
    pManager->SetChannelLevel("Audio", 2);
    pManager->SetChannelLevel("", -1);
    struct SCase { const char* m_Channel; int m_Level; bool m_Printed; };
    const SCase Cases[] = {
        {"Audio", 2, true}, {"Audio", 3, false}, {"Video", 0, false}, {"Video", -1, true}, {nullptr, 0, false}, {nullptr, -2, true},
    };
    for (const SCase& Case : Cases)
    {
        Capture.Reset();
        pManager->Print(Case.m_Channel, Case.m_Level, "text");
        EXPECT_EQ(Capture.s_Standard == "text", Case.m_Printed) << (Case.m_Channel ? Case.m_Channel : "null") << " " << Case.m_Level;
    }
    pManager->m_ChannelLevels.Clear();
}

// An attached log stream receives the same text, without a terminator; a report raised by the
// stream's own write does not loop back into it.
TEST(PrintManager, LogStream)
{
    ReportCapture Capture;
    char Block[8] = {};
    MemoryStream Stream(Block, sizeof(Block));
    PrintManager* pManager = PrintManager::GetInstance();
    pManager->SetLogStream(&Stream);
    pManager->Print(nullptr, 0, "ab%d", 5);
    EXPECT_EQ(std::string(Block, 4), std::string("ab5\0", 4));
    EXPECT_EQ(Stream.GetPos(), 3);
    pManager->Print(nullptr, 0, "too long for the block");
    pManager->SetLogStream(nullptr);
    EXPECT_EQ(Stream.GetPos(), 3);
    EXPECT_EQ(Capture.Boxes(), 1u);
    EXPECT_NE(Capture.s_Standard.find("too long for the block"), std::string::npos);
}
