// clock -- frame timing with fixed stepping and time-scale requests.
#include "clock.h"

#include "engineassert.h"
#include "platformtimer.h"

Clock g_Clock;

Clock::Clock()
    : m_ResetCounter(0)
    , m_LastElapsedCounts(0)
    , m_DeltaCounts(0)
    , m_MachineTime(0.0f)
    , m_MachineDeltaTime(0.0f)
    , m_GameTime(0.0f)
    , m_GameDeltaTime(0.0f)
    , m_TickCount(0)
    , m_SecondsPerCount(0.0)
    , m_MaxGameDeltaTime(0.0f)
    , m_UseFixedDeltaTime(false)
    , m_FixedDeltaTime(0.0f)
{
    Reset();
}

Clock::~Clock()
{
    ClearMultiplierRequests();
}

void Clock::Reset()
{
    ClearMultiplierRequests();
    const uint64_t Frequency = PlatformTimerFrequency();
    const int64_t Counter = int64_t(PlatformTimerCounter());
    m_SecondsPerCount = 1.0 / double(Frequency);
    m_ResetCounter = Counter;
    m_LastElapsedCounts = 0;
    m_DeltaCounts = 0;
    m_TickCount = 0;
    m_MachineTime = 0.0f;
    m_MachineDeltaTime = 0.0f;
    m_GameTime = 0.0f;
    m_GameDeltaTime = 0.0f;
}

// Measured machine time is recomputed from the total count each tick rather than summed, so it
// gathers no rounding error; fixed steps are summed, since they are the clock's only source then.
void Clock::Tick()
{
    const int64_t Now = int64_t(PlatformTimerCounter());
    const int64_t Elapsed = Now - m_ResetCounter;
    m_DeltaCounts = Elapsed - m_LastElapsedCounts;

    if (m_UseFixedDeltaTime)
        m_MachineDeltaTime = m_FixedDeltaTime;
    else
        m_MachineDeltaTime = float(double(m_DeltaCounts) * m_SecondsPerCount);

    // Requests run out in real time, and one that expires now no longer scales this frame.
    TickMultiplierRequests(m_MachineDeltaTime);
    m_GameDeltaTime = GetMultiplier() * m_MachineDeltaTime;
    if (m_MaxGameDeltaTime > 0.0f && m_GameDeltaTime > m_MaxGameDeltaTime)
        m_GameDeltaTime = m_MaxGameDeltaTime;

    m_LastElapsedCounts = Elapsed;
    if (m_UseFixedDeltaTime)
        m_MachineTime += m_FixedDeltaTime;
    else
        m_MachineTime = float(double(Elapsed) * m_SecondsPerCount);
    m_TickCount += 1;
    m_GameTime += m_GameDeltaTime;
}

// Only moves the previous tick forward: a count from before that tick would lengthen the step.
void Clock::ResumeFrom(uint64_t Counter)
{
    const int64_t Elapsed = int64_t(Counter) - m_ResetCounter;
    if (Elapsed > m_LastElapsedCounts)
        m_LastElapsedCounts = Elapsed;
}

// The slowest request wins; requests do not multiply together.
float Clock::GetMultiplier() const
{
    if (m_MultiplierRequests.Size() == 0)
        return 1.0f;
    float Multiplier = -1.0f;
    for (List<MultiplierRequest*>::Iterator It = m_MultiplierRequests.Begin(); It; ++It)
    {
        if (Multiplier < 0.0f || (*It)->m_Multiplier < Multiplier)
            Multiplier = (*It)->m_Multiplier;
    }
    return Multiplier;
}

void Clock::TickMultiplierRequests(float DeltaTime)
{
    List<MultiplierRequest*>::Iterator It = m_MultiplierRequests.Begin();
    while (It)
    {
        MultiplierRequest* pRequest = *It;
        List<MultiplierRequest*>::Iterator Next = It;
        ++Next;
        if (pRequest->m_Duration > 0.0f)
        {
            pRequest->m_Duration -= DeltaTime;
            if (pRequest->m_Duration <= 0.0f)
            {
                m_MultiplierRequests.Pop(It);
                delete pRequest;
            }
        }
        It = Next;
    }
}

void Clock::ClearMultiplierRequests()
{
    for (List<MultiplierRequest*>::Iterator It = m_MultiplierRequests.Begin(); It; ++It)
        delete *It;
    m_MultiplierRequests.Clear();
}

// A negative multiplier would run game time backwards; such a request is reported and dropped.
void Clock::AddMultiplierRequest(float Duration, float Multiplier)
{
    ASSERTDESC(Multiplier >= 0.0f, "Time can be slowed or frozen, not reversed");
    if (!(Multiplier >= 0.0f))
        return;
    MultiplierRequest* pRequest = new MultiplierRequest;
    pRequest->m_Duration = Duration;
    pRequest->m_Multiplier = Multiplier;
    const unsigned Count = m_MultiplierRequests.Size();
    m_MultiplierRequests.PushBack(pRequest);
    if (m_MultiplierRequests.Size() == Count)
        delete pRequest;
}

void Clock::SetFixedDeltaTime(float Seconds)
{
    m_FixedDeltaTime = Seconds;
    m_UseFixedDeltaTime = true;
}

void Clock::UseMeasuredDeltaTime()
{
    m_UseFixedDeltaTime = false;
}
