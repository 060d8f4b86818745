// platformmessagebox -- the Abort / Retry / Ignore question, asked by the system's own means or
// answered from the environment.
#include "platformmessagebox.h"

#include "platformpause.h"
#include "platformsystem_local.h"

#include <cctype>
#include <cstdlib>

static MessageBoxHandler s_MessageBoxHandler = nullptr;

// True when pAnswer is the lower-case pName in any mix of cases.
static bool NamesAnswer(const char* pAnswer, const char* pName)
{
    for (; *pAnswer && *pName; ++pAnswer, ++pName)
    {
        if (tolower(static_cast<unsigned char>(*pAnswer)) != *pName)
            return false;
    }
    return *pAnswer == *pName;
}

EMessageBoxResult PlatformDefaultAnswer()
{
    const char* pAnswer = getenv("QUARNIX_ASSERT_ANSWER");
    if (pAnswer)
    {
        if (NamesAnswer(pAnswer, "abort"))
            return EMBR_Abort;
        if (NamesAnswer(pAnswer, "retry"))
            return EMBR_Retry;
    }
    return EMBR_Ignore;
}

static EMessageBoxResult Ask(const char* pText, const char* pCaption)
{
    if (s_MessageBoxHandler)
        return s_MessageBoxHandler(pText, pCaption);

    // A run whose environment names an answer never stops to ask, so that a test suite started
    // from a terminal or a desktop session runs through.
    const char* pAnswer = getenv("QUARNIX_ASSERT_ANSWER");
    EMessageBoxResult Result = EMBR_Ignore;
    if ((pAnswer && *pAnswer) || !PlatformAskPerson(pText, pCaption, &Result))
        return PlatformDefaultAnswer();
    return Result;
}

// However the question was answered, the time it took is a pause, not a step of the game.
EMessageBoxResult PlatformMessageBox(const char* pText, const char* pCaption)
{
    const EMessageBoxResult Result = Ask(pText, pCaption);
    PlatformNotePause();
    return Result;
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler Handler)
{
    MessageBoxHandler Previous = s_MessageBoxHandler;
    s_MessageBoxHandler = Handler;
    return Previous;
}
