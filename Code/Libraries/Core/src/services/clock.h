// clock -- frame timing with fixed stepping and time-scale requests.
//
// Once per frame, Tick turns the platform's monotonic counter into two frame times: the machine
// frame time (real seconds since the previous tick, or the fixed step when fixed stepping is on)
// and the game frame time (the machine frame time scaled by the slowest active time-scale request,
// then clamped to m_MaxGameDeltaTime when that is above 0). Both are also summed into running
// times. Readers use the m_ fields directly.
//
// Requests count down in real time and are dropped in the tick where their time runs out, so
// that tick is no longer scaled by them; a request whose duration is 0 or less lasts until Reset.
// The clock owns its requests and deletes them when they expire, on Reset and when destroyed.
//
// After a pause (the process stopped, a question box waiting for its answer) ResumeFrom makes the
// next tick measure from the pause's end, so the frame after it takes the usual step.
//
// Tests and headless runs that need repeatable frames switch on fixed stepping with
// SetFixedDeltaTime: every tick then advances both machine times by exactly that step, whatever
// the counter says.
#pragma once

#include "list.h"

#include <cstdint>

class Clock
{
public:
    // A time-scale request: scales game time by m_Multiplier for m_Duration real seconds.
    struct MultiplierRequest
    {
        float m_Duration;     // real seconds left; 0 or less: permanent
        float m_Multiplier;   // 0 freezes game time, 0.5 halves its speed, 1 is normal
    };

    Clock();    // all zero and default settings, then Reset: time zero is now
    ~Clock();   // deletes the remaining requests

    // drops every request and makes now time zero; keeps the settings
    void  Reset();
    // measures (or steps) one frame; once per frame
    void  Tick();
    // the smallest active multiplier, 1 with no request
    float GetMultiplier() const;
    // counts requests down by DeltaTime real seconds, deleting the expired
    void  TickMultiplierRequests(float DeltaTime);
    void  ClearMultiplierRequests();                         // deletes every request
    // starts a request owned by the clock; Multiplier 0 or more
    void  AddMultiplierRequest(float Duration, float Multiplier);
    // steps every tick by Seconds from now on
    void  SetFixedDeltaTime(float Seconds);
    void  UseMeasuredDeltaTime();                            // measures real time again
    // the next tick measures from this timer count: a pause before it is no step
    void  ResumeFrom(uint64_t Counter);

    int64_t                  m_ResetCounter;         // counter value at the last Reset
    int64_t                  m_LastElapsedCounts;    // counts from the reset to the previous tick
    // counts between the previous tick and this one
    int64_t                  m_DeltaCounts;
    float                    m_MachineTime;          // seconds since the reset, unscaled
    float                    m_MachineDeltaTime;     // seconds of the last frame, unscaled
    float                    m_GameTime;             // sum of the game frame times since the reset
    float                    m_GameDeltaTime;        // the last frame's scaled and clamped time
    int                      m_TickCount;            // ticks since the reset
    double                   m_SecondsPerCount;      // 1 / counter frequency
    List<MultiplierRequest*> m_MultiplierRequests;   // active requests, owned
    // bound for the game frame time; 0 or less: none
    float                    m_MaxGameDeltaTime;
    // step by m_FixedDeltaTime instead of measuring
    bool                     m_UseFixedDeltaTime;
    float                    m_FixedDeltaTime;       // the fixed step in seconds
};

extern Clock g_Clock;   // the program's clock; its time zero is static initialisation
