// platformmessagebox -- the Abort / Retry / Ignore question in the browser build: nobody can be
// asked. A page cannot hold its one thread for an answer (the box would never be drawn), and the
// Node program is a headless run; so a failed check takes the answer QUARNIX_ASSERT_ANSWER names,
// Ignore by default, and its report stays listed in the page (or on standard output).
#include "platformsystem_local.h"

bool PlatformAskPerson(const char*, const char*, EMessageBoxResult*)
{
    return false;
}
