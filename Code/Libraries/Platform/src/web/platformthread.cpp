// platformthread -- the end-of-frame yield in the browser: there is nothing to yield to, since the
// page gets control back after every frame anyway (and a Node run has no other thread of ours).
#include "platformthread.h"

void PlatformYield()
{
}
