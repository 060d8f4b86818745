// keyscript -- key states read from a script, frame by frame: the keys of --keys.
//
// Script format: one event per line, "FRAME KEY STATE", separated by spaces or tabs; empty lines
// and lines starting with # are skipped. FRAME counts frames from 1 (the first RunFrame); from that
// frame's Keyboard::Tick on, KEY has STATE. KEY is one of W A S D Q E UP DOWN LEFT RIGHT SPACE CTRL
// ENTER ESC P M X L F1, or a virtual-key code from 0 to 255; STATE is down or up (names in any
// case). Lines may come in any order; events of one frame apply in file order. A malformed line
// (a NUL byte included) makes the whole script fail with a message naming the line, its bytes
// escaped.
//
// In the frame's key path the script adds its keys to the live ones: a key held in either counts.
#pragma once

#include "array.h"
#include "platformkeys.h"

class KeyScript
{
public:
    KeyScript();

    // Reads and checks a whole script file.
    bool LoadFile(const char* pFileName, char* pError, unsigned ErrorSize);
    // The same from text; pSourceName names it in errors.
    bool Parse(const char* pText, const char* pSourceName, char* pError, unsigned ErrorSize);
    // The same from Length bytes, which may hold a NUL (an error).
    bool Parse(const char* pText, size_t Length, const char* pSourceName,
               char* pError, unsigned ErrorSize);
    // One frame on (Poll), then the script's held keys are held in *pKeys too.
    void Apply(SKeySnapshot* pKeys);
    // One frame on: applies the events of the new frame.
    void Poll();
    bool IsKeyDown(unsigned VirtualKey) const;      // held by the script as of the latest poll
    unsigned GetFrame() const { return m_Frame; }   // frames polled so far

private:
    // One event line of a script.
    struct SKeyEvent
    {
        unsigned m_Frame;
        unsigned m_Line;
        unsigned m_Key;
        bool     m_Down;
    };

    // Frame order, then line order (qsort).
    static int CompareEvents(const void* pLeft, const void* pRight);

    Array<SKeyEvent> m_Events;                     // ordered by frame, then by line
    unsigned         m_NextEvent = 0;              // first event not applied yet
    unsigned         m_Frame = 0;
    bool             m_Down[kNumVirtualKeys] = {};
};
