// consolekeysource -- held keys from the console's input events (ReadConsoleInput).
//
// Key events carry true downs and ups with the virtual-key code, and arrive only while the console
// has focus; losing focus releases every key. The exact-key rule (a tap between two polls reads
// down for one frame) is ExactKeyState's.
#pragma once

#include "exactkeystate.h"
#include "platformkeys.h"

class ConsoleKeySource : public IKeyStateSource
{
public:
    explicit ConsoleKeySource(void* InputHandle);   // the console input handle (STD_INPUT_HANDLE)

    // reads every pending input event without waiting
    void Poll() override;
    bool IsKeyDown(unsigned VirtualKey) const override;
    void ReadKeys(SKeySnapshot& Keys) const override;   // every key at once

private:
    void*         m_InputHandle;
    ExactKeyState m_State;
};
