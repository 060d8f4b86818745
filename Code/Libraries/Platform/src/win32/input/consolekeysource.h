// consolekeysource -- held keys from the console's input events (ReadConsoleInput).
//
// Key events carry true downs and ups with the virtual-key code, and arrive only while the console
// has focus; losing focus releases every key, since its releases would go elsewhere. A key pressed
// and released between two polls (a console that sends both at once, as Wine's console on a
// terminal does for each typed byte) still reads down for the one frame that follows.
#pragma once

#include "keyinputstate.h"
#include "platformkeys.h"

struct SConsoleKeyEvent
{
    unsigned m_VirtualKey;   // wVirtualKeyCode of a KEY_EVENT
    bool     m_Down;         // bKeyDown
};

class ConsoleKeyState
{
public:
    ConsoleKeyState();

    void BeginPoll();                               // lets go of the keys released during the last poll
    void OnKey(const SConsoleKeyEvent& Event);      // a key went down or up
    void OnFocusLost();                             // every key up now
    bool IsDown(unsigned VirtualKey) const;         // held; Shift, Control and Alt also by either side

private:
    KeyInputState m_State;
    bool          m_PressedThisPoll[256] = {};
    bool          m_ReleaseNextPoll[256] = {};
};

class ConsoleKeySource : public IKeyStateSource
{
public:
    explicit ConsoleKeySource(void* InputHandle);   // the console input handle (STD_INPUT_HANDLE)

    void Poll() override;                            // reads every pending input event without waiting
    bool IsKeyDown(unsigned VirtualKey) const override;
    void ReadKeys(SKeySnapshot& Keys) const override;   // every key at once

private:
    void*           m_InputHandle;
    ConsoleKeyState m_State;
};
