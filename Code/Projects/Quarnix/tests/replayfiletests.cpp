// replayfiletests -- the replay file's writer and reader on their own: the file is a whole
// replay after every frame written, and reads back what was written.
#include "replayfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

// The file on disk is a whole replay after every frame, so a recording killed at any moment still
// plays; once finished it also carries its end state.
TEST(ReplayFileTest, WriterLeavesAWholeFileAfterEveryFrame)
{
    char Template[] = "/tmp/quarnix-replayfile-XXXXXX";
    ASSERT_NE(mkdtemp(Template), nullptr);
    const std::string Path = std::string(Template) + "/r.qrp";
    SReplayHeader Header;
    Header.m_Fingerprint = 0x12345678;
    Header.m_Seed = 99;
    snprintf(Header.m_Version, sizeof(Header.m_Version), "Test 1");
    char Error[256];
    ReplayWriter Writer;
    ASSERT_TRUE(Writer.Open(Path.c_str(), Header, Error, sizeof(Error))) << Error;

    const unsigned char Keys[] = {13, 32, 87};
    ReplayReader Reader;
    for (unsigned Frame = 0; Frame < 5; ++Frame)
    {
        ASSERT_TRUE(Reader.Load(Path.c_str(), Error, sizeof(Error))) << Error;
        EXPECT_EQ(Reader.GetFrameCount(), Frame);
        EXPECT_EQ(Reader.GetStateFrame(), 0u);
        ASSERT_TRUE(Writer.WriteFrame(0.25f * float(Frame), Keys, Frame % 4));
    }
    ASSERT_TRUE(Writer.Finish(0xCAFEF00D));

    ASSERT_TRUE(Reader.Load(Path.c_str(), Error, sizeof(Error))) << Error;
    EXPECT_EQ(Reader.GetHeader().m_Fingerprint, 0x12345678u);
    EXPECT_EQ(Reader.GetHeader().m_Seed, 99u);
    EXPECT_STREQ(Reader.GetHeader().m_Version, "Test 1");
    EXPECT_EQ(Reader.GetFrameCount(), 5u);
    EXPECT_EQ(Reader.GetStateFrame(), 5u);
    EXPECT_EQ(Reader.GetStateHash(), 0xCAFEF00Du);
    SReplayFrame Frame;
    for (unsigned i = 0; i < 5; ++i)
    {
        ASSERT_TRUE(Reader.NextFrame(&Frame));
        EXPECT_EQ(Frame.m_Step, 0.25f * float(i));
        ASSERT_EQ(Frame.m_ChangedCount, i % 4);
        EXPECT_EQ(memcmp(Frame.m_pChangedKeys, Keys, i % 4), 0);
    }
    EXPECT_FALSE(Reader.NextFrame(&Frame));
    std::system(("rm -rf '" + std::string(Template) + "'").c_str());
}
