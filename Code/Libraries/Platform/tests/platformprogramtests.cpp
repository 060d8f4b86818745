// platformprogramtests -- the running program's own path, and a buffer too small for it.
#include "platformprogram.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

// The path names this test program's file: absolute, ending in its name, and a file that opens.
TEST(PlatformProgram, NamesThisProgram)
{
    char Path[4096];
    ASSERT_TRUE(PlatformProgramPath(Path, sizeof(Path)));
    const std::string Text = Path;
    EXPECT_TRUE(Text[0] == '/' || (Text.size() > 2 && Text[1] == ':')) << Text;
    EXPECT_NE(Text.find("PlatformTests"), std::string::npos) << Text;
    FILE* pFile = fopen(Path, "rb");
    EXPECT_NE(pFile, nullptr) << Text;
    if (pFile)
        fclose(pFile);
}

// A buffer that cannot hold the whole path gives no cut path, only a refusal and an empty text.
TEST(PlatformProgram, BufferTooSmall)
{
    char Full[4096];
    ASSERT_TRUE(PlatformProgramPath(Full, sizeof(Full)));
    const unsigned Length = unsigned(strlen(Full));
    char Short[4096];
    memset(Short, '#', sizeof(Short));
    EXPECT_FALSE(PlatformProgramPath(Short, Length));
    EXPECT_STREQ(Short, "");
    EXPECT_FALSE(PlatformProgramPath(Short, 0));
    EXPECT_TRUE(PlatformProgramPath(Short, Length + 1));
    EXPECT_STREQ(Short, Full);
}
