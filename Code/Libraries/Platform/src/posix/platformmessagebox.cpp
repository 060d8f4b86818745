// platformmessagebox -- the Abort / Retry / Ignore question, asked on the terminal or answered
// from the environment.
#include "platformmessagebox.h"

#include "writeall.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

static MessageBoxHandler s_MessageBoxHandler = nullptr;

// Shows the question on the terminal and reads answers until one names a choice. Returns false
// when the terminal gives no answer (end of input or an error), leaving *pResult untouched.
static bool AskOnTerminal(int Terminal, const char* pText, const char* pCaption, EMessageBoxResult* pResult)
{
    WriteAllText(Terminal, "\n--- ");
    WriteAllText(Terminal, pCaption ? pCaption : "");
    WriteAllText(Terminal, " ---\n");
    WriteAllText(Terminal, pText ? pText : "");
    for (;;)
    {
        WriteAllText(Terminal, "\n[A]bort, [R]etry or [I]gnore? ");
        char Line[64];
        size_t Length = 0;
        for (;;)
        {
            char Byte;
            ssize_t Count = read(Terminal, &Byte, 1);
            if (Count < 0 && errno == EINTR)
                continue;
            if (Count <= 0)
                return false;
            if (Byte == '\n' || Byte == '\r')
                break;
            if (Length + 1 < sizeof(Line))
                Line[Length++] = Byte;
        }
        Line[Length] = 0;
        const char* pAnswer = Line;
        while (*pAnswer == ' ' || *pAnswer == '\t')
            ++pAnswer;
        // Abort is passed on as Abort; the caller goes on after it as after Retry, since no
        // debugger break is offered.
        switch (*pAnswer)
        {
        case 'a': case 'A': *pResult = EMBR_Abort;  return true;
        case 'r': case 'R': *pResult = EMBR_Retry;  return true;
        case 'i': case 'I': *pResult = EMBR_Ignore; return true;
        default: break;
        }
    }
}

EMessageBoxResult PlatformDefaultAnswer()
{
    const char* pAnswer = getenv("QUARNIX_ASSERT_ANSWER");
    if (pAnswer)
    {
        if (strcasecmp(pAnswer, "abort") == 0)
            return EMBR_Abort;
        if (strcasecmp(pAnswer, "retry") == 0)
            return EMBR_Retry;
    }
    return EMBR_Ignore;
}

EMessageBoxResult PlatformMessageBox(const char* pText, const char* pCaption)
{
    if (s_MessageBoxHandler)
        return s_MessageBoxHandler(pText, pCaption);

    // Only a person at the terminal can answer; a run without one (tests, pipes) takes the
    // answer from the environment, and so does a run whose environment names an answer, so that
    // a test suite started from a terminal never stops to ask.
    const char* pAnswer = getenv("QUARNIX_ASSERT_ANSWER");
    if (!isatty(STDIN_FILENO) || (pAnswer && *pAnswer))
        return PlatformDefaultAnswer();

    int Terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (Terminal < 0)
        return PlatformDefaultAnswer();
    EMessageBoxResult Result = EMBR_Ignore;
    bool Answered = AskOnTerminal(Terminal, pText, pCaption, &Result);
    close(Terminal);
    return Answered ? Result : PlatformDefaultAnswer();
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler Handler)
{
    MessageBoxHandler Previous = s_MessageBoxHandler;
    s_MessageBoxHandler = Handler;
    return Previous;
}
