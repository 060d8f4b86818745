// keyframelatch -- turns a key source's live state and press counts into what each frame sees.
#include "keyframelatch.h"

#include <cstring>

KeyFrameLatch::KeyFrameLatch()
{
    std::memset(m_Down, 0, sizeof(m_Down));
    std::memset(m_Owed, 0, sizeof(m_Owed));
    std::memset(m_Presses, 0, sizeof(m_Presses));
}

bool KeyFrameLatch::Step(unsigned VirtualKey, bool LiveDown, uint32_t PressCount)
{
    if (VirtualKey >= kNumVirtualKeys)
        return false;
    const bool Pressed = PressCount != m_Presses[VirtualKey];
    m_Presses[VirtualKey] = PressCount;
    bool Down = LiveDown;
    if (m_Owed[VirtualKey])
    {
        // the fresh rise owed from the frame before: presses since then merge into it
        m_Owed[VirtualKey] = false;
        Down = true;
    }
    else if (Pressed && m_Down[VirtualKey])
    {
        // released and pressed again since the last frame: one frame up, so the press rises
        m_Owed[VirtualKey] = true;
        Down = false;
    }
    else if (Pressed)
        Down = true;
    m_Down[VirtualKey] = Down;
    return Down;
}

bool KeyFrameLatch::IsDown(unsigned VirtualKey) const
{
    return VirtualKey < kNumVirtualKeys && m_Down[VirtualKey];
}

void KeyFrameLatch::Forget(unsigned VirtualKey, uint32_t PressCount)
{
    if (VirtualKey >= kNumVirtualKeys)
        return;
    m_Down[VirtualKey] = false;
    m_Owed[VirtualKey] = false;
    m_Presses[VirtualKey] = PressCount;
}
