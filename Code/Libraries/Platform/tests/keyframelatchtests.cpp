// keyframelatchtests -- what each frame sees of a key from its live state and its press count.
#include "keyframelatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

// One frame's read: the key's live state and press count, and what the frame must see.
struct SFrame
{
    bool     m_Live;
    uint32_t m_Presses;
    bool     m_Seen;
};

struct SLatchCase
{
    const char*         m_Name;
    std::vector<SFrame> m_Frames;
};

const SLatchCase kLatchCases[] = {
    {"a held key reads as it is", {{false, 0, false}, {true, 1, true}, {true, 1, true}, {false, 1, false}}},
    {"a tap between two frames shows for one frame", {{false, 0, false}, {false, 1, true}, {false, 1, false}}},
    {"a new press of a held key: one frame up, then down", {{true, 1, true}, {true, 2, false}, {true, 2, true}, {true, 2, true}}},
    {"released and tapped again between frames: up, then the tap", {{true, 1, true}, {false, 2, false}, {false, 2, true}, {false, 2, false}}},
    {"presses faster than frames merge into one", {{false, 0, false}, {false, 3, true}, {false, 3, false}}},
    {"a press while one is owed merges into it", {{true, 1, true}, {true, 2, false}, {true, 3, true}, {true, 3, true}}},
    {"counts wrap", {{false, 0xFFFFFFFFu, true}, {false, 0, false}, {false, 0, true}}},
};

} // namespace

// Each case: the frames of one key.
TEST(KeyFrameLatch, FramesSeeEveryPress)
{
    for (const SLatchCase& Case : kLatchCases)
    {
        KeyFrameLatch Latch;
        for (size_t Index = 0; Index < Case.m_Frames.size(); ++Index)
        {
            const SFrame& Frame = Case.m_Frames[Index];
            EXPECT_EQ(Latch.Step(' ', Frame.m_Live, Frame.m_Presses), Frame.m_Seen) << Case.m_Name << ", frame " << Index;
            EXPECT_EQ(Latch.IsDown(' '), Frame.m_Seen) << Case.m_Name << ", frame " << Index;
        }
    }
}

// Forgetting a key drops what it owed; keys are independent; codes out of range read up.
TEST(KeyFrameLatch, ForgetAndRange)
{
    KeyFrameLatch Latch;
    Latch.Step('W', true, 1);
    Latch.Step('W', true, 2);   // owes a rise
    Latch.Step('A', false, 1);
    Latch.Forget('W', 5);
    EXPECT_FALSE(Latch.IsDown('W'));
    EXPECT_FALSE(Latch.Step('W', false, 5)) << "nothing owed, the presses before were seen";
    EXPECT_TRUE(Latch.IsDown('A'));
    EXPECT_FALSE(Latch.Step(256, true, 1));
    EXPECT_FALSE(Latch.IsDown(256));
}
