// platformkeys -- where the polled keyboard reads whether a virtual-key code is down right now.
//
// The keyboard asks once per code per frame. Who answers is installed at run time: the terminal's
// key-state source in a live game, a script in headless runs and tests. With no source installed
// every key reads as up.
#pragma once

class IKeyStateSource
{
public:
    virtual ~IKeyStateSource() {}
    virtual void Poll() = 0;                              // takes in pending input; called once before a frame's queries
    virtual bool IsKeyDown(unsigned VirtualKey) const = 0; // true while the key (0 to 255) is held
};

void            SetKeyStateSource(IKeyStateSource* pSource);   // installs the source (null: every key up)
IKeyStateSource* GetKeyStateSource();                          // the installed source, or null
void            PlatformPollKeys();                            // Poll on the installed source, if any
short           PlatformGetAsyncKeyState(int VirtualKey);      // 0x8000 when down, 0 when up or out of range
