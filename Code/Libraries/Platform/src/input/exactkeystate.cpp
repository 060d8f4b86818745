// exactkeystate -- held keys from true presses and releases, a tap kept until the next poll.
#include "exactkeystate.h"

ExactKeyState::ExactKeyState()
    : m_State(SKeyInputSettings())
{
}

void ExactKeyState::BeginPoll()
{
    for (unsigned Key = 0; Key < 256; ++Key)
    {
        if (m_ReleaseNextPoll[Key])
            m_State.Release(Key);
        m_ReleaseNextPoll[Key] = false;
        m_PressedThisPoll[Key] = false;
    }
}

void ExactKeyState::OnKey(unsigned VirtualKey, bool Down)
{
    if (VirtualKey > 255)
        return;
    if (Down)
    {
        // Every event is a true down or up, so the exact rule holds; no times are needed.
        m_State.Press(VirtualKey, true, 0);
        m_PressedThisPoll[VirtualKey] = true;
        m_ReleaseNextPoll[VirtualKey] = false;
    }
    else if (m_PressedThisPoll[VirtualKey])
        m_ReleaseNextPoll[VirtualKey] = true;
    else
        m_State.Release(VirtualKey);
}

void ExactKeyState::OnFocusLost()
{
    m_State.ReleaseAll();
    for (unsigned Key = 0; Key < 256; ++Key)
        m_PressedThisPoll[Key] = m_ReleaseNextPoll[Key] = false;
}

bool ExactKeyState::IsDown(unsigned VirtualKey) const
{
    return m_State.IsDown(VirtualKey);
}
