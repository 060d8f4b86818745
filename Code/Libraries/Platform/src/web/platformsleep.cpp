// platformsleep -- waiting for a moment of the monotonic counter in the browser build.
//
// Under Node (the headless program) the thread blocks in Atomics.wait, which Node allows on its
// main thread. A page never waits: its frames are paced by the display's refreshes, so a wait there
// can only be a short spin.
#include "platformsleep.h"

#include "platformtimer.h"

#include <emscripten.h>

// Blocks for about the given milliseconds where the environment allows it; false where it does not.
EM_JS(int, WebBlockFor, (double Milliseconds), {
    if (typeof ENVIRONMENT_IS_NODE === "undefined" || !ENVIRONMENT_IS_NODE)
        return 0;
    Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, Milliseconds);
    return 1;
});

void PlatformSleepUntil(uint64_t Counter)
{
    const double CountsPerMillisecond = double(PlatformTimerFrequency()) / 1000.0;
    // Atomics.wait may wake a little early: the loop waits again for what is left.
    for (uint64_t Now = PlatformTimerCounter(); Now < Counter; Now = PlatformTimerCounter())
        WebBlockFor(double(Counter - Now) / CountsPerMillisecond);
}
