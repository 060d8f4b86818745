// keyinputstate -- which keys are held, from terminal key events.
//
// Two rules live side by side, chosen per event:
//   exact   the terminal reports releases: a key is down from its press until its release.
//   hold    the terminal sends bytes for presses and autorepeat only: a key is down from its first
//           byte until a hold time after its last byte. The first hold bridges the autorepeat
//           delay; once repeats run, the hold is a few repeat gaps (clamped), so a released key
//           goes up soon after its last repeat.
//
//   byte  |      |  |  |  |                 (press, autorepeat delay, repeats every gap)
//   down  |================================-----|  first hold, then factor x gap after each byte
//
// A byte 70 to 200 ms after a key's first byte is a second tap (a finger, too soon for any
// autorepeat delay) and gets a first hold of its own; sooner bytes are autorepeat. Only the last
// key pressed autorepeats, so the hold rule cannot keep two held keys down, and a modifier key
// alone sends nothing. An autorepeat delay longer than the first hold (Xorg's default is 660 ms)
// lets the key up briefly before its repeats. Times are microseconds of the caller's clock.
//
// The terminal's own autorepeat is learned from the first clean run of one key: a press, a gap of
// at least 200 ms (the delay), then kLearnRepeats even gaps (the rate). From then on the first
// hold is the delay plus a slack and later holds are the rate plus the slack, so a tap costs the
// keyboard's own delay and a released key goes up one repeat gap after its last byte; a byte
// sooner than the delay less the slack after a press is a second tap.
//
// Every new press (from up, a second tap, a byte after a hold ran out, an exact press) counts one
// in the key's press count, which is what lets a frame see a press that came and went between two
// frames (see keyframelatch.h).
#pragma once

#include "keyinputsettings.h"

#include <cstdint>

class KeyInputState
{
public:
    // a byte sooner than this after a press is a second tap, not autorepeat ...
    static constexpr uint64_t kShortestRepeatDelayUs = 200000;
    // ... unless it is sooner than a finger can tap twice
    static constexpr uint64_t kShortestTapGapUs = 70000;
    // closer bytes came in one read: no gap can be measured
    static constexpr uint64_t kShortestGapUs = 5000;
    // a longer pause before repeats is no autorepeat delay
    static constexpr uint64_t kLongestRepeatDelayUs = 2000000;
    // slower even bytes are a finger's taps, not autorepeat
    static constexpr uint64_t kLongestRepeatGapUs = 100000;
    // even repeat gaps that make a run to learn from
    static constexpr unsigned kLearnRepeats = 4;

    explicit KeyInputState(const SKeyInputSettings& Settings);

    // a press or repeat event at NowUs
    void     Press(unsigned VirtualKey, bool Exact, uint64_t NowUs);
    // the key is up now
    void     Release(unsigned VirtualKey);
    // the time IsDown answers for
    void     Update(uint64_t NowUs);
    // held at the last Update or Press; Shift, Control, Alt also by either side
    bool     IsDown(unsigned VirtualKey) const;
    // every key up (focus lost, resumed)
    void     ReleaseAll();
    // exactly held keys fall back to a first hold from NowUs
    void     ForgetExact(uint64_t NowUs);
    // the autorepeat gap last measured, 0 before any
    uint64_t GetRepeatGapUs() const { return m_RepeatGapUs; }
    // new presses of the key so far (wraps); Shift, Control, Alt of both sides
    uint32_t GetPressCount(unsigned VirtualKey) const;
    // the terminal's autorepeat delay, 0 until learned
    uint64_t GetLearnedDelayUs() const { return m_LearnedDelayUs; }
    // the terminal's autorepeat gap, 0 until learned
    uint64_t GetLearnedRateUs() const { return m_LearnedRateUs; }

private:
    struct SHeldKey
    {
        uint64_t m_HoldUntilUs;   // hold rule: down before this time
        uint64_t m_LastByteUs;    // hold rule: time of the key's last byte
        uint32_t m_Repeats;       // hold rule: repeats since the press
        bool     m_Exact;         // exact rule: pressed and not yet released
        uint32_t m_Presses;       // new presses so far
    };

    // The current candidate run of one key's bytes for learning the autorepeat timing.
    struct SLearnRun
    {
        unsigned m_Key;           // the key whose bytes make the run (256: none)
        uint64_t m_LastByteUs;    // time of its last byte
        bool     m_AfterPause;    // the last byte came after a pause (or was the key's first)
        uint64_t m_DelayUs;       // the pause before the run's first repeat, 0 while none
        unsigned m_Gaps;          // even repeat gaps after the delay
        uint64_t m_SumUs;         // their sum
        uint64_t m_MinUs;         // the shortest of them
        uint64_t m_MaxUs;         // the longest of them
    };

    bool     IsHeld(unsigned VirtualKey) const;
    void     Learn(unsigned VirtualKey, uint64_t NowUs);
    uint64_t RepeatHoldUs() const;
    uint64_t SecondTapEndUs() const;

    SKeyInputSettings m_Settings;
    SHeldKey          m_Keys[256];
    uint64_t          m_NowUs = 0;
    uint64_t          m_RepeatGapUs = 0;
    uint64_t          m_LearnedDelayUs = 0;
    uint64_t          m_LearnedRateUs = 0;
    SLearnRun         m_Run;
};
