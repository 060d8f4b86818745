// Tests of the held keys taken from true presses and releases.
#include "exactkeystate.h"
#include "virtualkeys.h"

#include <gtest/gtest.h>

// A down holds a key across polls until its up; Control reads down from either side.
TEST(ExactKeyState, DownUntilUp)
{
    ExactKeyState State;
    State.BeginPoll();
    State.OnKey(EVK_W, true);
    State.OnKey(EVK_RightControl, true);
    EXPECT_TRUE(State.IsDown(EVK_W));
    EXPECT_TRUE(State.IsDown(EVK_Control));
    State.BeginPoll();
    EXPECT_TRUE(State.IsDown(EVK_W));
    State.OnKey(EVK_W, false);
    State.OnKey(EVK_RightControl, false);
    EXPECT_FALSE(State.IsDown(EVK_W));
    EXPECT_FALSE(State.IsDown(EVK_Control));
}

// A press and release read in one poll still shows the key down until the next poll.
TEST(ExactKeyState, TapBetweenFramesLastsOneFrame)
{
    ExactKeyState State;
    State.BeginPoll();
    State.OnKey(EVK_Space, true);
    State.OnKey(EVK_Space, false);
    EXPECT_TRUE(State.IsDown(EVK_Space));
    State.BeginPoll();
    EXPECT_FALSE(State.IsDown(EVK_Space));

    // Pressed again in the same poll as the release: it stays down.
    State.OnKey(EVK_Space, true);
    State.OnKey(EVK_Space, false);
    State.OnKey(EVK_Space, true);
    State.BeginPoll();
    EXPECT_TRUE(State.IsDown(EVK_Space));
}

// Losing focus lets go of every key, tapped ones included; codes past 255 are ignored.
TEST(ExactKeyState, FocusLostReleasesAll)
{
    ExactKeyState State;
    State.BeginPoll();
    State.OnKey(EVK_A, true);
    State.OnKey(EVK_Q, true);
    State.OnKey(EVK_Q, false);
    State.OnKey(300, true);
    State.OnFocusLost();
    EXPECT_FALSE(State.IsDown(EVK_A));
    EXPECT_FALSE(State.IsDown(EVK_Q));
    State.BeginPoll();
    EXPECT_FALSE(State.IsDown(EVK_Q));
    EXPECT_FALSE(State.IsDown(300));
}
