// keyboard -- snapshots of the platform's key state and the four digital queries.
#include "keyboard.h"

#include "engineassert.h"
#include "platformkeys.h"

#include <cstring>

void Keyboard::Tick(float)
{
    memcpy(m_PreviousState, m_CurrentState, sizeof(m_CurrentState));
    PlatformPollKeys();
    for (unsigned Signal = 0; Signal < kNumSignals; ++Signal)
        m_CurrentState[Signal] = (PlatformGetAsyncKeyState(int(Signal)) & 0x8000) != 0;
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
