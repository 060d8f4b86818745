// keypath -- the road of a key, once per frame: from the live source to the keyboard's snapshot.
//
// Every source of keys is one step over a snapshot of all 256 key codes, in a fixed order: the
// live keys (the terminal's, the console's, or none when headless), the --keys script, a replay's
// recorded keys, and the recording of what came out. The keyboard takes the result, and every key
// query of the frame answers from it.
#include "keypath.h"

#include "game.h"
#include "keyscript.h"
#include "platformkeys.h"
#include "replay.h"

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
static KeyScript s_KeyScript;            // the keys of --keys
static bool      s_HasKeyScript = false;

//----------------------------------------------------------------------------------
// Module Functions
//----------------------------------------------------------------------------------
bool LoadKeyScript(const char* pFileName, char* pError, unsigned ErrorSize)
{
    s_HasKeyScript = s_KeyScript.LoadFile(pFileName, pError, ErrorSize);
    return s_HasKeyScript;
}

void TickKeys(float DeltaTime)
{
    SKeySnapshot Keys;
    PlatformReadKeys(&Keys);                  // live keys: the terminal's, the console's, or none
    if (s_HasKeyScript)
        s_KeyScript.Apply(&Keys);             // --keys: the script's keys are held too
    ApplyReplayKeys(&Keys);                   // --replay: recorded keys; Escape from the live ones
    RecordReplayKeys(Keys, DeltaTime);        // --record: this frame's step and the changed keys
    g_Keyboard.Tick(DeltaTime, Keys);         // the frame's key queries answer from this snapshot
}
