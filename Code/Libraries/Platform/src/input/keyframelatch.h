// keyframelatch -- turns a key source's live state and press counts into what each frame sees,
// so that no press is lost between two frames.
//
// A frame reads keys once. A key pressed and released between two reads would never be seen, and
// a key released and pressed again between two reads would look held throughout, so its second
// press would not fire. The latch compares each key's press count with the one the last frame
// saw:
//
//   new press, key up at the last frame     down now, even when it is already up again (a tap)
//   new press, key down at the last frame   up now and down at the next frame (a fresh rise)
//   no new press                            the live state, except that a tap still owed is down
//
// So every press gives the game one rising edge, at any frame rate; presses that come faster than
// frames merge into one.
#pragma once

#include "virtualkeys.h"

#include <cstdint>

class KeyFrameLatch
{
public:
    KeyFrameLatch();

    // this frame's state of the key (0 to 255)
    bool Step(unsigned VirtualKey, bool LiveDown, uint32_t PressCount);
    // the state the last Step gave the key
    bool IsDown(unsigned VirtualKey) const;
    // the key up, no press owed, its presses so far seen
    void Forget(unsigned VirtualKey, uint32_t PressCount);

private:
    bool     m_Down[kNumVirtualKeys];      // what the last frame saw
    bool     m_Owed[kNumVirtualKeys];      // a press to show at the next frame
    uint32_t m_Presses[kNumVirtualKeys];   // the press counts the last frame saw
};
