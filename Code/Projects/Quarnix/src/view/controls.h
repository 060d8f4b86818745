// controls -- the game's keys as the player is told of them, and the platforms they are told on.
//
// One table, kControlDefs, is what the help over the game lists, what --help prints and what the
// manual page's CONTROLS section is made of. A row names the platforms that have the key, as
// EPlatformSet bits; each platform lists only the rows with its own bit, kThisPlatform. The
// command line's option and setting tables (options.h) name their platforms the same way.
#pragma once

//----------------------------------------------------------------------------------
// Types
//----------------------------------------------------------------------------------
// The platforms a row of a table belongs to, as bits.
enum EPlatformSet
{
    EPS_Posix   = 1,   // Linux and the other POSIX systems, in a terminal
    EPS_Windows = 2,   // the Windows console
    EPS_Browser = 4,   // the browser's page
    EPS_Native  = EPS_Posix | EPS_Windows,
    EPS_All     = EPS_Posix | EPS_Windows | EPS_Browser,
};

// One line of the keys: the keys as written on them, and what they do.
struct SControlDef
{
    const char* m_Keys;        // "Q or Left, E or Right"
    const char* m_Action;      // "turn left, right"
    unsigned    m_Platforms;   // EPlatformSet bits
};

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
extern const unsigned    kThisPlatform;     // the EPlatformSet bit of the platform built for
extern const SControlDef kControlDefs[];    // every key, in the order the help lists them
extern const unsigned    kNumControlDefs;
