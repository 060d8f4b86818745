// asynckeysource -- held keys from GetAsyncKeyState, chosen with QUARNIX_KEYS=async.
//
// GetAsyncKeyState reads the keyboard of the whole desktop: keys typed into another window while
// the game runs reach the game too. Under Wine without a display it reads every key as up.
#pragma once

#include "platformkeys.h"

class AsyncKeySource : public IKeyStateSource
{
public:
    // nothing to take in: each query asks the system
    void Poll() override;
    // bit 15 of GetAsyncKeyState
    bool IsKeyDown(unsigned VirtualKey) const override;
    // every key at once
    void ReadKeys(SKeySnapshot& Keys) const override;
};
