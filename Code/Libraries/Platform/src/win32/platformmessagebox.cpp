// platformmessagebox -- the Abort / Retry / Ignore question as MessageBoxA.
#include "platformsystem_local.h"

#include <windows.h>

bool PlatformAskPerson(const char* pText, const char* pCaption, EMessageBoxResult* pResult)
{
    // No box can be shown without a desktop (a service, Wine without a display): MessageBoxA then
    // returns 0 and the default answer stands.
    switch (MessageBoxA(nullptr, pText ? pText : "", pCaption ? pCaption : "",
                        MB_ABORTRETRYIGNORE | MB_TASKMODAL | MB_SETFOREGROUND))
    {
    case IDABORT:  *pResult = EMBR_Abort;  return true;
    case IDRETRY:  *pResult = EMBR_Retry;  return true;
    case IDIGNORE: *pResult = EMBR_Ignore; return true;
    default:       return false;
    }
}
