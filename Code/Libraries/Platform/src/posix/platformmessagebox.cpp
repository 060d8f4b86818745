// platformmessagebox -- the Abort / Retry / Ignore question asked on the controlling terminal.
#include "platformsystem_local.h"

#include "writeall.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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

bool PlatformAskPerson(const char* pText, const char* pCaption, EMessageBoxResult* pResult)
{
    // Only a person at the terminal can answer; a run without one (tests, pipes) takes the
    // default answer.
    if (!isatty(STDIN_FILENO))
        return false;
    int Terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (Terminal < 0)
        return false;
    bool Answered = AskOnTerminal(Terminal, pText, pCaption, pResult);
    close(Terminal);
    return Answered;
}
