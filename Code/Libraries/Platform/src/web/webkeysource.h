// webkeysource -- the page's keys: DOM key events, by the physical key they name, as held keys.
//
// The page's key handlers (platformpage.js) run between frames and hand each true press and
// release here by its virtual-key code; autorepeats never arrive. A page that loses focus or is
// hidden hands over a focus loss, which releases every key (the releases would go elsewhere).
// Poll takes what came since the last frame through the exact-key rule, so a tap between two
// frames still reads down for one frame. The queue is fixed: events past its size before the next
// poll are dropped; a focus loss drops those queued before it, since it lets go of every key.
#pragma once

#include "exactkeystate.h"
#include "platformkeys.h"

class WebKeySource : public IKeyStateSource
{
public:
    void OnKey(unsigned VirtualKey, bool Down);   // a press or release from the page
    void OnFocusLost();                           // the page lost focus or was hidden

    void Poll() override;                                 // the events since the last poll
    bool IsKeyDown(unsigned VirtualKey) const override;   // held, by the exact-key rule
    void ReadKeys(SKeySnapshot& Keys) const override;     // every key as IsKeyDown answers

private:
    struct SEvent
    {
        unsigned m_VirtualKey;
        bool     m_Down;
    };
    static const unsigned kMaxEvents = 256;

    ExactKeyState m_State;
    SEvent        m_Events[kMaxEvents];
    unsigned      m_NumEvents = 0;
    bool          m_FocusLost = false;   // a loss since the last poll, before every queued event
};
