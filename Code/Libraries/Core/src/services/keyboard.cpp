// keyboard -- snapshots of the platform's key state and the four digital queries.
#include "keyboard.h"

#include "engineassert.h"

#include <cstring>

// Keeps two key snapshots, the current and the previous one, and answers level queries from the
// first and edge queries from both. An edge lasts until the next Tick, so ticking twice between
// queries can lose it.
void Keyboard::Tick(float DeltaTime)
{
    SKeySnapshot Keys;
    PlatformReadKeys(&Keys);
    Tick(DeltaTime, Keys);
}

void Keyboard::Tick(float, const SKeySnapshot& Keys)
{
    // Must run before the new keys are copied in, or both snapshots would match and no edge would
    // show.
    memcpy(m_PreviousState, m_CurrentState, sizeof(m_CurrentState));
    memcpy(m_CurrentState, Keys.m_Down, sizeof(m_CurrentState));
}

bool Keyboard::IsHigh(unsigned Signal)
{
    ASSERT(Signal < 256);
    if (Signal >= kNumSignals)
        return false;
    return m_CurrentState[Signal];
}

bool Keyboard::IsLow(unsigned Signal)
{
    ASSERT(Signal < 256);
    // A failed ASSERT continues, so this guards the array; out of range, IsLow and IsHigh are both
    // false.
    if (Signal >= kNumSignals)
        return false;
    return !m_CurrentState[Signal];
}

bool Keyboard::OnRise(unsigned Signal)
{
    ASSERT(Signal < 256);
    if (Signal >= kNumSignals)
        return false;
    return m_CurrentState[Signal] && !m_PreviousState[Signal];
}

bool Keyboard::OnFall(unsigned Signal)
{
    ASSERT(Signal < 256);
    if (Signal >= kNumSignals)
        return false;
    return !m_CurrentState[Signal] && m_PreviousState[Signal];
}
