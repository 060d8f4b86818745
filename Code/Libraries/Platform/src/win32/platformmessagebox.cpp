// platformmessagebox -- the Abort / Retry / Ignore question as MessageBoxA, or answered from the
// environment.
#include "platformmessagebox.h"

#include <cstdlib>
#include <cstring>
#include <windows.h>

static MessageBoxHandler s_MessageBoxHandler = nullptr;

EMessageBoxResult PlatformDefaultAnswer()
{
    const char* pAnswer = getenv("QUARNIX_ASSERT_ANSWER");
    if (pAnswer)
    {
        if (_stricmp(pAnswer, "abort") == 0)
            return EMBR_Abort;
        if (_stricmp(pAnswer, "retry") == 0)
            return EMBR_Retry;
    }
    return EMBR_Ignore;
}

EMessageBoxResult PlatformMessageBox(const char* pText, const char* pCaption)
{
    if (s_MessageBoxHandler)
        return s_MessageBoxHandler(pText, pCaption);

    // A run whose environment names an answer never stops to ask, so a test suite started from a
    // desktop session runs through.
    const char* pAnswer = getenv("QUARNIX_ASSERT_ANSWER");
    if (pAnswer && *pAnswer)
        return PlatformDefaultAnswer();

    // No box can be shown without a desktop (a service, Wine without a display): MessageBoxA then
    // returns 0 and the default answer stands.
    switch (MessageBoxA(nullptr, pText ? pText : "", pCaption ? pCaption : "",
                        MB_ABORTRETRYIGNORE | MB_TASKMODAL | MB_SETFOREGROUND))
    {
    case IDABORT:  return EMBR_Abort;
    case IDRETRY:  return EMBR_Retry;
    case IDIGNORE: return EMBR_Ignore;
    default:       return PlatformDefaultAnswer();
    }
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler Handler)
{
    MessageBoxHandler Previous = s_MessageBoxHandler;
    s_MessageBoxHandler = Handler;
    return Previous;
}
