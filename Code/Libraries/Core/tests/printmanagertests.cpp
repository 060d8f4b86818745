// printmanagertests -- thresholds, formatting and outputs of the debug-print router.
#include "printmanager.h"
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
