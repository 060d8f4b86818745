// clocktests -- measured and fixed frame times, time-scale requests and the game-time bound.
#include "clock.h"
#include "platformtimer.h"
#include "reportcapture.h"

#include <chrono>
#include <thread>

namespace
{

unsigned RequestCount(const Clock& TheClock)
{
    return TheClock.m_MultiplierRequests.Size();
}

} // namespace

// The program's clock was reset during static initialisation.
TEST(Clock, GlobalClockIsReset)
{
    EXPECT_EQ(g_Clock.m_SecondsPerCount, 1.0 / double(PlatformTimerFrequency()));
    EXPECT_NE(g_Clock.m_ResetCounter, 0);
    EXPECT_EQ(RequestCount(g_Clock), 0u);
}

// Fixed stepping: every tick is exactly the step, whatever the counter says, and times sum the steps.
TEST(Clock, FixedStepping)
{
    Clock TheClock;
    TheClock.SetFixedDeltaTime(0.02f);
    float Expected = 0.0f;
    for (int Tick = 1; Tick <= 50; ++Tick)
    {
        TheClock.Tick();
        Expected += 0.02f;
        EXPECT_EQ(TheClock.m_MachineDeltaTime, 0.02f);
        EXPECT_EQ(TheClock.m_GameDeltaTime, 0.02f);
        EXPECT_EQ(TheClock.m_MachineTime, Expected);
        EXPECT_EQ(TheClock.m_GameTime, Expected);
        EXPECT_EQ(TheClock.m_TickCount, Tick);
    }

    TheClock.UseMeasuredDeltaTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    TheClock.Tick();
    EXPECT_GE(TheClock.m_MachineDeltaTime, 0.005f);
}

// The first measured tick spans everything since the reset; the machine time is never clamped.
TEST(Clock, MeasuredFirstTick)
{
    Clock TheClock;
    TheClock.m_MaxGameDeltaTime = 0.005f;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    TheClock.Tick();
    EXPECT_GE(TheClock.m_MachineDeltaTime, 0.02f);
    EXPECT_EQ(TheClock.m_MachineTime, TheClock.m_MachineDeltaTime);
    EXPECT_EQ(TheClock.m_GameDeltaTime, 0.005f);
    EXPECT_EQ(TheClock.m_LastElapsedCounts, TheClock.m_DeltaCounts);

    // Later ticks: machine time is the total count since the reset, not a running sum.
    TheClock.m_MaxGameDeltaTime = 0.0f;
    float GameTime = TheClock.m_GameTime;
    for (int Tick = 0; Tick < 3; ++Tick)
    {
        TheClock.Tick();
        EXPECT_GE(TheClock.m_DeltaCounts, 0);
        EXPECT_EQ(TheClock.m_MachineTime, float(double(TheClock.m_LastElapsedCounts) * TheClock.m_SecondsPerCount));
        EXPECT_EQ(TheClock.m_GameDeltaTime, TheClock.m_MachineDeltaTime);
        GameTime += TheClock.m_GameDeltaTime;
        EXPECT_EQ(TheClock.m_GameTime, GameTime);
    }
}

// Requests 0.5 (1 s) and 0.25 (0.1 s) with 0.04 s frames: the slowest wins until it runs out, and
// the tick in which it runs out is already scaled by the other.
TEST(Clock, MultiplierRequestsExpire)
{
    Clock TheClock;
    TheClock.SetFixedDeltaTime(0.04f);
    TheClock.AddMultiplierRequest(1.0f, 0.5f);
    TheClock.AddMultiplierRequest(0.1f, 0.25f);
    EXPECT_EQ(TheClock.GetMultiplier(), 0.25f);

    const float ShortDurations[] = {0.06f, 0.02f};
    for (float Duration : ShortDurations)
    {
        TheClock.Tick();
        EXPECT_FLOAT_EQ(TheClock.m_GameDeltaTime, 0.01f);
        ASSERT_EQ(RequestCount(TheClock), 2u);
        EXPECT_NEAR((*TheClock.m_MultiplierRequests.m_Tail).m_Value->m_Duration, Duration, 1e-6f);
    }
    TheClock.Tick();
    EXPECT_EQ(RequestCount(TheClock), 1u);
    EXPECT_FLOAT_EQ(TheClock.m_GameDeltaTime, 0.02f);
    EXPECT_EQ(TheClock.GetMultiplier(), 0.5f);
    EXPECT_FLOAT_EQ(TheClock.m_MachineTime, 0.12f);
    EXPECT_FLOAT_EQ(TheClock.m_GameTime, 0.04f);
}

// A request whose duration is 0 or less lasts until the clock is reset.
TEST(Clock, PermanentRequests)
{
    for (float Duration : {0.0f, -1.0f})
    {
        Clock TheClock;
        TheClock.SetFixedDeltaTime(0.5f);
        TheClock.AddMultiplierRequest(Duration, 0.0f);
        for (int Tick = 0; Tick < 100; ++Tick)
            TheClock.Tick();
        EXPECT_EQ(RequestCount(TheClock), 1u);
        EXPECT_EQ(TheClock.m_GameTime, 0.0f);
        EXPECT_EQ(TheClock.m_MachineTime, 50.0f);

        TheClock.Reset();
        EXPECT_EQ(RequestCount(TheClock), 0u);
        EXPECT_EQ(TheClock.GetMultiplier(), 1.0f);
    }
}

// Game frame time bound: 0.2 s frames with a 0.05 s bound give 0.05 of game time per frame.
TEST(Clock, GameDeltaBound)
{
    Clock TheClock;
    TheClock.SetFixedDeltaTime(0.2f);
    TheClock.m_MaxGameDeltaTime = 0.05f;
    TheClock.Tick();
    EXPECT_EQ(TheClock.m_MachineDeltaTime, 0.2f);
    EXPECT_EQ(TheClock.m_GameDeltaTime, 0.05f);

    // The bound applies after scaling: a half-speed frame of 0.06 s is within it.
    TheClock.SetFixedDeltaTime(0.12f);
    TheClock.AddMultiplierRequest(0.0f, 0.5f);
    TheClock.Tick();
    EXPECT_FLOAT_EQ(TheClock.m_GameDeltaTime, 0.05f);
    TheClock.SetFixedDeltaTime(0.08f);
    TheClock.Tick();
    EXPECT_FLOAT_EQ(TheClock.m_GameDeltaTime, 0.04f);
}

// Reset zeroes the times and counts but keeps the settings.
TEST(Clock, ResetKeepsSettings)
{
    Clock TheClock;
    TheClock.SetFixedDeltaTime(0.1f);
    TheClock.m_MaxGameDeltaTime = 0.3f;
    TheClock.Tick();
    TheClock.Tick();
    TheClock.Reset();
    EXPECT_EQ(TheClock.m_TickCount, 0);
    EXPECT_EQ(TheClock.m_MachineTime, 0.0f);
    EXPECT_EQ(TheClock.m_GameTime, 0.0f);
    EXPECT_EQ(TheClock.m_MachineDeltaTime, 0.0f);
    EXPECT_EQ(TheClock.m_LastElapsedCounts, 0);
    EXPECT_TRUE(TheClock.m_UseFixedDeltaTime);
    EXPECT_EQ(TheClock.m_FixedDeltaTime, 0.1f);
    EXPECT_EQ(TheClock.m_MaxGameDeltaTime, 0.3f);
}

// A request to run time backwards is reported and not kept.
TEST(Clock, NegativeMultiplierRefused)
{
    ReportCapture Capture;
    Capture.s_Answer = EMBR_Retry;
    Clock TheClock;
    TheClock.AddMultiplierRequest(1.0f, -0.5f);
    EXPECT_EQ(RequestCount(TheClock), 0u);
    EXPECT_NE(Capture.s_Standard.find("\"Multiplier >= 0.0f\" (Time can be slowed or frozen, not reversed)\n"
                                      "in Clock::AddMultiplierRequest"),
              std::string::npos);
}

// After a pause the next tick measures from the pause's end, not from the tick before it; the
// machine time still counts everything. A count from before the last tick changes nothing.
TEST(Clock, ResumeFromAPause)
{
    Clock TheClock;
    TheClock.Tick();
    const int64_t TickBeforePause = TheClock.m_LastElapsedCounts;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const uint64_t PauseEnd = PlatformTimerCounter();
    TheClock.ResumeFrom(PauseEnd);
    TheClock.Tick();
    EXPECT_EQ(TheClock.m_LastElapsedCounts - TheClock.m_DeltaCounts, int64_t(PauseEnd) - TheClock.m_ResetCounter);
    EXPECT_GT(TheClock.m_LastElapsedCounts - TheClock.m_DeltaCounts, TickBeforePause);
    EXPECT_EQ(TheClock.m_MachineTime, float(double(TheClock.m_LastElapsedCounts) * TheClock.m_SecondsPerCount));

    const int64_t LastTick = TheClock.m_LastElapsedCounts;
    TheClock.ResumeFrom(PauseEnd);
    TheClock.Tick();
    EXPECT_EQ(TheClock.m_LastElapsedCounts - TheClock.m_DeltaCounts, LastTick);
}
