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
#pragma once

#include "keyinputsettings.h"

#include <cstdint>

class KeyInputState
{
public:
    static constexpr uint64_t kShortestRepeatDelayUs = 200000;   // a byte sooner than this after a press is a second tap, not autorepeat ...
    static constexpr uint64_t kShortestTapGapUs = 70000;         // ... unless it is sooner than a finger can tap twice
    static constexpr uint64_t kShortestGapUs = 5000;             // closer bytes came in one read: no gap can be measured

    explicit KeyInputState(const SKeyInputSettings& Settings);

    void     Press(unsigned VirtualKey, bool Exact, uint64_t NowUs);   // a press or repeat event at NowUs
    void     Release(unsigned VirtualKey);                             // the key is up now
    void     Update(uint64_t NowUs);                                   // the time IsDown answers for
    bool     IsDown(unsigned VirtualKey) const;                        // held at the last Update or Press; Shift, Control, Alt also by either side
    void     ReleaseAll();                                             // every key up (focus lost, resumed)
    void     ForgetExact(uint64_t NowUs);                              // exactly held keys fall back to a first hold from NowUs
    uint64_t GetRepeatGapUs() const { return m_RepeatGapUs; }          // the autorepeat gap last measured, 0 before any

private:
    struct SHeldKey
    {
        uint64_t m_HoldUntilUs;   // hold rule: down before this time
        uint64_t m_LastByteUs;    // hold rule: time of the key's last byte
        uint32_t m_Repeats;       // hold rule: repeats since the press
        bool     m_Exact;         // exact rule: pressed and not yet released
    };

    bool IsHeld(unsigned VirtualKey) const;

    SKeyInputSettings m_Settings;
    SHeldKey          m_Keys[256];
    uint64_t          m_NowUs = 0;
    uint64_t          m_RepeatGapUs = 0;
};
