// exactkeystate -- held keys from a source that reports every true press and release.
//
// A key is down from its press until its release, with one exception: a key pressed and released
// between two polls (a console that sends both at once, as Wine's console on a terminal does for
// each typed byte) still reads down until the next poll, so the frame that follows sees it.
// Losing focus releases every key, since its releases would go elsewhere. Codes past 255 are
// ignored. Allocates nothing.
#pragma once

#include "keyinputstate.h"

class ExactKeyState
{
public:
    ExactKeyState();

    // lets go of the keys released during the last poll
    void BeginPoll();
    // a true press or release
    void OnKey(unsigned VirtualKey, bool Down);
    // every key up now
    void OnFocusLost();
    // held; Shift, Control and Alt also by either side
    bool IsDown(unsigned VirtualKey) const;

private:
    KeyInputState m_State;
    bool          m_PressedThisPoll[256] = {};
    bool          m_ReleaseNextPoll[256] = {};
};
