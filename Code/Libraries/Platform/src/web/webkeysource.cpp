// webkeysource -- the page's key events queued between frames and taken in at the frame's poll.
#include "webkeysource.h"

void WebKeySource::OnKey(unsigned VirtualKey, bool Down)
{
    if (m_NumEvents < kMaxEvents)
        m_Events[m_NumEvents++] = {VirtualKey, Down};
}

void WebKeySource::OnFocusLost()
{
    m_FocusLost = true;
    m_NumEvents = 0;
}

void WebKeySource::Poll()
{
    m_State.BeginPoll();
    if (m_FocusLost)
        m_State.OnFocusLost();
    m_FocusLost = false;
    for (unsigned Index = 0; Index < m_NumEvents; ++Index)
        m_State.OnKey(m_Events[Index].m_VirtualKey, m_Events[Index].m_Down);
    m_NumEvents = 0;
}

bool WebKeySource::IsKeyDown(unsigned VirtualKey) const
{
    return m_State.IsDown(VirtualKey);
}

void WebKeySource::ReadKeys(SKeySnapshot& Keys) const
{
    ReadEachKey(*this, Keys);
}
