// platformdebugoutputtests -- the replaceable writers of standard output and debugger output.
#include "platformdebugoutput.h"
#include "scopedvariable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{

std::string g_Captured;
void Capture(const char* pText) { g_Captured += pText; }

} // namespace

// Installed handlers receive the texts unchanged; the previous handler comes back on return.
TEST(PlatformDebugOutput, Handlers)
{
    g_Captured.clear();
    TextOutputHandler PreviousStandard = SetStandardOutputHandler(&Capture);
    TextOutputHandler PreviousDebug = SetDebugOutputHandler(&Capture);
    PlatformStandardOutput("100% ");
    PlatformDebugOutput("done\n");
    PlatformDebugOutput(nullptr);
    EXPECT_EQ(g_Captured, "100% done\n");
    EXPECT_EQ(SetStandardOutputHandler(PreviousStandard), &Capture);
    EXPECT_EQ(SetDebugOutputHandler(PreviousDebug), &Capture);
}

// Without a handler, debugger output is appended to the file QUARNIX_DEBUG_LOG names.
TEST(PlatformDebugOutput, LogFile)
{
    char Path[] = "/tmp/quarnix-debuglog-XXXXXX";
    int Descriptor = mkstemp(Path);
    ASSERT_GE(Descriptor, 0);
    close(Descriptor);
    {
        ScopedVariable Log("QUARNIX_DEBUG_LOG", Path);
        TextOutputHandler Previous = SetDebugOutputHandler(nullptr);
        PlatformDebugOutput("first\n");
        PlatformDebugOutput("second\n");
        SetDebugOutputHandler(Previous);
    }

    std::ifstream File(Path);
    std::stringstream Text;
    Text << File.rdbuf();
    EXPECT_EQ(Text.str(), "first\nsecond\n");
    unlink(Path);
}
