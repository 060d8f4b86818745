// platformkeys -- the live key-state source: where a frame's keys come from before anything else.
//
// Who answers is installed at run time: the terminal's (or the console's) key source in a live
// game, a test's scripted keys in tests. With no source installed every key reads as up. Once per
// frame the key path reads the source whole into a snapshot (PlatformReadKeys); the keyboard then
// answers the game's queries from snapshots alone.
#pragma once

#include "virtualkeys.h"

// Every key's state at one moment, by key code.
struct SKeySnapshot
{
    bool m_Down[kNumVirtualKeys] = {};   // true while the key is held
};

class IKeyStateSource
{
public:
    virtual ~IKeyStateSource() {}
    // takes in pending input; called once before a frame's reads
    virtual void Poll() = 0;
    // true while the key (0 to 255) is held
    virtual bool IsKeyDown(unsigned VirtualKey) const = 0;
    // every key at once, as IsKeyDown answers: one call a frame
    virtual void ReadKeys(SKeySnapshot& Keys) const = 0;
};

// Every key of Source through its own IsKeyDown, bound when compiled rather than looked up per key:
// what a source's ReadKeys is made of.
template <typename TSource>
void ReadEachKey(const TSource& Source, SKeySnapshot& Keys)
{
    for (unsigned Key = 0; Key < kNumVirtualKeys; ++Key)
        Keys.m_Down[Key] = Source.TSource::IsKeyDown(Key);
}

// installs the source (null: every key up)
void             SetKeyStateSource(IKeyStateSource* pSource);
// the installed source, or null
IKeyStateSource* GetKeyStateSource();
// polls the installed source once, then reads every key in one call (all up without one)
void             PlatformReadKeys(SKeySnapshot* pKeys);
