// Tests of the Windows timer, sleep, debugger output and message box defaults.
#include "platformdebugoutput.h"
#include "platformmessagebox.h"
#include "platformsleep.h"
#include "platformtimer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The counter runs forwards at its stated frequency, and a sleep returns only once it is reached.
TEST(Win32System, TimerAndSleep)
{
    const uint64_t Frequency = PlatformTimerFrequency();
    ASSERT_GT(Frequency, 1000u);
    const uint64_t Start = PlatformTimerCounter();
    const uint64_t Until = Start + Frequency / 50;
    PlatformSleepUntil(Until);
    EXPECT_GE(PlatformTimerCounter(), Until);
    PlatformSleepUntil(Start);   // already past: returns at once
}

// With no handler, debugger output also goes to the QUARNIX_DEBUG_LOG file, appended.
TEST(Win32System, DebugOutputToLogFile)
{
    const std::string Path = (std::filesystem::temp_directory_path() / "quarnix-win32-debug.log").string();
    std::filesystem::remove(Path);
    _putenv_s("QUARNIX_DEBUG_LOG", Path.c_str());
    PlatformDebugOutput("first\n");
    PlatformDebugOutput("100% second\n");
    _putenv_s("QUARNIX_DEBUG_LOG", "");
    std::ifstream Log(Path, std::ios::binary);
    std::stringstream Text;
    Text << Log.rdbuf();
    EXPECT_EQ(Text.str(), "first\n100% second\n");
    Log.close();
    std::filesystem::remove(Path);
}

// The environment answers without a box; unknown words and no word mean Ignore.
TEST(Win32System, MessageBoxAnsweredFromEnvironment)
{
    const struct
    {
        const char*       m_Word;
        EMessageBoxResult m_Answer;
    } kCases[] = {{"abort", EMBR_Abort}, {"RETRY", EMBR_Retry}, {"ignore", EMBR_Ignore}, {"maybe", EMBR_Ignore}};
    for (const auto& Case : kCases)
    {
        _putenv_s("QUARNIX_ASSERT_ANSWER", Case.m_Word);
        EXPECT_EQ(PlatformMessageBox("text", "Assertion failed"), Case.m_Answer) << Case.m_Word;
    }
    _putenv_s("QUARNIX_ASSERT_ANSWER", "ignore");
}
