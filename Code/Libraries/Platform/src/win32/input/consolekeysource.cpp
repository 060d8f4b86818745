// consolekeysource -- held keys from the console's KEY_EVENT and FOCUS_EVENT records.
#include "consolekeysource.h"

#include <windows.h>

ConsoleKeySource::ConsoleKeySource(void* InputHandle)
    : m_InputHandle(InputHandle)
{
}

void ConsoleKeySource::Poll()
{
    // This comes before any event is handed over, so that presses and releases read below count
    // towards this poll.
    m_State.BeginPoll();
    DWORD Pending = 0;
    // ReadConsoleInputA waits when the queue is empty, so the count is asked for before each
    // batch; 100 pending events are read as 64, then 36.
    while (GetNumberOfConsoleInputEvents(m_InputHandle, &Pending) && Pending > 0)
    {
        INPUT_RECORD Records[64];
        DWORD Read = 0;
        if (!ReadConsoleInputA(m_InputHandle, Records, Pending < 64 ? Pending : 64, &Read) || Read == 0)
            return;
        for (DWORD Index = 0; Index < Read; ++Index)
        {
            // Events are applied in arrival order; mouse, resize and focus-gained records are
            // taken off the queue and dropped.
            const INPUT_RECORD& Record = Records[Index];
            if (Record.EventType == KEY_EVENT)
                m_State.OnKey(Record.Event.KeyEvent.wVirtualKeyCode, Record.Event.KeyEvent.bKeyDown != 0);
            else if (Record.EventType == FOCUS_EVENT && !Record.Event.FocusEvent.bSetFocus)
                m_State.OnFocusLost();
        }
    }
}

bool ConsoleKeySource::IsKeyDown(unsigned VirtualKey) const
{
    return m_State.IsDown(VirtualKey);
}

void ConsoleKeySource::ReadKeys(SKeySnapshot& Keys) const
{
    ReadEachKey(*this, Keys);
}
