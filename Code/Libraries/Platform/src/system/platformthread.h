// platformthread -- giving up the rest of the time slice at the end of a frame.
#pragma once

void PlatformYield();   // offers the rest of this thread's time slice to other threads
