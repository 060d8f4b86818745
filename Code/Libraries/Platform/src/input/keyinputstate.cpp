// keyinputstate -- which keys are held, from terminal key events.
#include "keyinputstate.h"

#include "keyinputmap.h"

#include <cstring>

KeyInputState::KeyInputState(const SKeyInputSettings& Settings)
    : m_Settings(Settings)
{
    std::memset(m_Keys, 0, sizeof(m_Keys));
    m_Run = SLearnRun{256, 0, false, 0, 0, 0, 0, 0};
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
        if (!IsHeld(VirtualKey))
            ++Key.m_Presses;
        Key.m_Exact = true;
        return;
    }
    if (Key.m_Exact)
        return;   // already held until its release

    Learn(VirtualKey, NowUs);
    const bool Held = NowUs < Key.m_HoldUntilUs;
    const uint64_t Gap = NowUs > Key.m_LastByteUs ? NowUs - Key.m_LastByteUs : 0;
    Key.m_LastByteUs = NowUs;
    const bool SecondTap = Key.m_Repeats == 0 && Gap >= kShortestTapGapUs && Gap < SecondTapEndUs();
    if (!Held || SecondTap)
    {
        // a new press (or a second tap too soon to be autorepeat): bridge the autorepeat delay
        ++Key.m_Presses;
        Key.m_Repeats = 0;
        Key.m_HoldUntilUs = NowUs + (m_LearnedDelayUs ? m_LearnedDelayUs + m_Settings.m_HoldSlackUs : m_Settings.m_FirstHoldUs);
        return;
    }
    if (Key.m_Repeats < 0xFFFFFFFFu)
        ++Key.m_Repeats;
    // the first repeat's gap is the autorepeat delay; gaps from the second on are the repeat rate
    if (Key.m_Repeats >= 2 && Gap >= kShortestGapUs)
        m_RepeatGapUs = Gap;
    Key.m_HoldUntilUs = NowUs + RepeatHoldUs();
}

// Once learned, a hold after a repeat is the rate plus the slack; before, a few measured gaps.
uint64_t KeyInputState::RepeatHoldUs() const
{
    if (m_LearnedRateUs)
        return m_LearnedRateUs + m_Settings.m_HoldSlackUs;
    if (!m_RepeatGapUs)
        return m_Settings.m_MaxRepeatHoldUs;
    uint64_t Hold = uint64_t(double(m_RepeatGapUs) * m_Settings.m_RepeatHoldFactor);
    Hold = Hold < m_Settings.m_MinRepeatHoldUs ? m_Settings.m_MinRepeatHoldUs : Hold;
    return Hold > m_Settings.m_MaxRepeatHoldUs ? m_Settings.m_MaxRepeatHoldUs : Hold;
}

// A byte after a press and sooner than this is a finger's second tap: no autorepeat starts so soon.
uint64_t KeyInputState::SecondTapEndUs() const
{
    if (m_LearnedDelayUs > kShortestRepeatDelayUs + m_Settings.m_HoldSlackUs)
        return m_LearnedDelayUs - m_Settings.m_HoldSlackUs;
    return kShortestRepeatDelayUs;
}

// Watches one key's bytes for a clean autorepeat run: a byte after a pause (the press), a pause of
// an autorepeat delay, then even short gaps. The first such run sets the delay and the rate; any
// other pattern (typing, taps, bytes read together) starts the watch over.
void KeyInputState::Learn(unsigned VirtualKey, uint64_t NowUs)
{
    if (m_LearnedRateUs)
        return;
    SLearnRun& Run = m_Run;
    if (Run.m_Key != VirtualKey || NowUs < Run.m_LastByteUs)
    {
        Run = SLearnRun{VirtualKey, NowUs, true, 0, 0, 0, 0, 0};
        return;
    }
    const uint64_t Gap = NowUs - Run.m_LastByteUs;
    Run.m_LastByteUs = NowUs;
    if (Gap >= kShortestRepeatDelayUs)
    {
        // a pause: the autorepeat delay when the byte before came after a pause too, else a new press
        const bool Delay = Run.m_AfterPause && Gap <= kLongestRepeatDelayUs;
        Run = SLearnRun{VirtualKey, NowUs, !Delay, Delay ? Gap : 0, 0, 0, 0, 0};
        return;
    }
    Run.m_AfterPause = false;
    if (!Run.m_DelayUs || Gap < kShortestGapUs)
    {
        // a short gap with no delay before it, or bytes read together: nothing to learn
        Run.m_DelayUs = 0;
        return;
    }
    Run.m_SumUs += Gap;
    Run.m_MinUs = Run.m_Gaps == 0 || Gap < Run.m_MinUs ? Gap : Run.m_MinUs;
    Run.m_MaxUs = Gap > Run.m_MaxUs ? Gap : Run.m_MaxUs;
    if (++Run.m_Gaps < kLearnRepeats)
        return;
    // even enough: the spread is within the slack that covers when the bytes were read
    const uint64_t Rate = Run.m_SumUs / Run.m_Gaps;
    if (Run.m_MaxUs - Run.m_MinUs <= m_Settings.m_HoldSlackUs && Rate <= kLongestRepeatGapUs && Rate * 2 <= Run.m_DelayUs)
    {
        m_LearnedDelayUs = Run.m_DelayUs;
        m_LearnedRateUs = Rate;
    }
    Run.m_DelayUs = 0;
}

uint32_t KeyInputState::GetPressCount(unsigned VirtualKey) const
{
    if (VirtualKey > 255)
        return 0;
    switch (VirtualKey)
    {
    case EVK_Shift:   return m_Keys[EVK_Shift].m_Presses + m_Keys[EVK_LeftShift].m_Presses + m_Keys[EVK_RightShift].m_Presses;
    case EVK_Control: return m_Keys[EVK_Control].m_Presses + m_Keys[EVK_LeftControl].m_Presses + m_Keys[EVK_RightControl].m_Presses;
    case EVK_Alt:     return m_Keys[EVK_Alt].m_Presses + m_Keys[EVK_LeftAlt].m_Presses + m_Keys[EVK_RightAlt].m_Presses;
    }
    return m_Keys[VirtualKey].m_Presses;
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
    // the press counts go on: a frame compares them with the counts it saw last
    for (SHeldKey& Key : m_Keys)
        Key = SHeldKey{0, 0, 0, false, Key.m_Presses};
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
