// pagestate -- the game's answer to the page's test interface: window.quarnix.state() reads the
// game state as a --state file would hold it, at this moment.
#include "frame.h"
#include "statedump.h"

#include <emscripten.h>

extern "C" EMSCRIPTEN_KEEPALIVE const char* QuarnixPageState()
{
    return GetStateText(unsigned(g_FrameNumber), nullptr);
}
