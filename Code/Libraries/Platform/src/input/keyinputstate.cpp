// keyinputstate -- which keys are held, from terminal key events.
#include "keyinputstate.h"

#include "keyinputmap.h"

#include <cstring>

KeyInputState::KeyInputState(const SKeyInputSettings& Settings)
    : m_Settings(Settings)
{
    ReleaseAll();
}

void KeyInputState::Press(unsigned VirtualKey, bool Exact, uint64_t NowUs)
{
    if (VirtualKey > 255)
        return;
    if (NowUs > m_NowUs)
        m_NowUs = NowUs;
    SHeldKey& Key = m_Keys[VirtualKey];
    if (Exact)
    {
        Key.m_Exact = true;
        return;
    }
    if (Key.m_Exact)
        return;   // already held until its release

    const bool Held = NowUs < Key.m_HoldUntilUs;
    const uint64_t Gap = NowUs > Key.m_LastByteUs ? NowUs - Key.m_LastByteUs : 0;
    Key.m_LastByteUs = NowUs;
    const bool SecondTap = Key.m_Repeats == 0 && Gap >= kShortestTapGapUs && Gap < kShortestRepeatDelayUs;
    if (!Held || SecondTap)
    {
        // a new press (or a second tap too soon to be autorepeat): bridge the autorepeat delay
        Key.m_Repeats = 0;
        Key.m_HoldUntilUs = NowUs + m_Settings.m_FirstHoldUs;
        return;
    }
    if (Key.m_Repeats < 0xFFFFFFFFu)
        ++Key.m_Repeats;
    // the first repeat's gap is the autorepeat delay; gaps from the second on are the repeat rate
    if (Key.m_Repeats >= 2 && Gap >= kShortestGapUs)
        m_RepeatGapUs = Gap;
    uint64_t Hold = m_Settings.m_MaxRepeatHoldUs;
    if (m_RepeatGapUs)
    {
        Hold = uint64_t(double(m_RepeatGapUs) * m_Settings.m_RepeatHoldFactor);
        Hold = Hold < m_Settings.m_MinRepeatHoldUs ? m_Settings.m_MinRepeatHoldUs : Hold;
        Hold = Hold > m_Settings.m_MaxRepeatHoldUs ? m_Settings.m_MaxRepeatHoldUs : Hold;
    }
    Key.m_HoldUntilUs = NowUs + Hold;
}

void KeyInputState::Release(unsigned VirtualKey)
{
    if (VirtualKey > 255)
        return;
    SHeldKey& Key = m_Keys[VirtualKey];
    Key.m_Exact = false;
    Key.m_HoldUntilUs = 0;
    Key.m_Repeats = 0;
}

void KeyInputState::Update(uint64_t NowUs)
{
    if (NowUs > m_NowUs)
        m_NowUs = NowUs;
}

bool KeyInputState::IsHeld(unsigned VirtualKey) const
{
    const SHeldKey& Key = m_Keys[VirtualKey];
    return Key.m_Exact || m_NowUs < Key.m_HoldUntilUs;
}

bool KeyInputState::IsDown(unsigned VirtualKey) const
{
    if (VirtualKey > 255)
        return false;
    switch (VirtualKey)
    {
    case EVK_Shift:   return IsHeld(EVK_Shift) || IsHeld(EVK_LeftShift) || IsHeld(EVK_RightShift);
    case EVK_Control: return IsHeld(EVK_Control) || IsHeld(EVK_LeftControl) || IsHeld(EVK_RightControl);
    case EVK_Alt:     return IsHeld(EVK_Alt) || IsHeld(EVK_LeftAlt) || IsHeld(EVK_RightAlt);
    }
    return IsHeld(VirtualKey);
}

void KeyInputState::ReleaseAll()
{
    std::memset(m_Keys, 0, sizeof(m_Keys));
}

void KeyInputState::ForgetExact(uint64_t NowUs)
{
    for (SHeldKey& Key : m_Keys)
    {
        if (!Key.m_Exact)
            continue;
        Key.m_Exact = false;
        Key.m_Repeats = 0;
        Key.m_LastByteUs = NowUs;
        Key.m_HoldUntilUs = NowUs + m_Settings.m_FirstHoldUs;
    }
}
