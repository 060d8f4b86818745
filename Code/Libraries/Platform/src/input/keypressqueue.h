// keypressqueue -- the last presses not taken yet, oldest first, for a question that blocks the
// game and waits for an answering key. Holds kMaxPresses; presses past that are dropped until
// some are taken. Allocates nothing.
#pragma once

class KeyPressQueue
{
public:
    static constexpr unsigned kMaxPresses = 16;

    void Add(unsigned VirtualKey)                     // a new press, dropped when full
    {
        if (m_Count < kMaxPresses)
            m_Presses[(m_Start + m_Count++) % kMaxPresses] = VirtualKey;
    }
    bool Take(unsigned* pVirtualKey)                  // the oldest press; false when none waits
    {
        if (m_Count == 0)
            return false;
        *pVirtualKey = m_Presses[m_Start];
        m_Start = (m_Start + 1) % kMaxPresses;
        --m_Count;
        return true;
    }

private:
    unsigned m_Presses[kMaxPresses];
    unsigned m_Start = 0;
    unsigned m_Count = 0;
};
