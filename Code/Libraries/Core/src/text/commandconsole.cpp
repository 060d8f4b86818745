// commandconsole -- holding and handing out the words of a command.
#include "commandconsole.h"

#include <cstring>

CommandConsole* CommandConsole::GetInstance()
{
    static CommandConsole* s_Instance = new CommandConsole;
    return s_Instance;
}

SimpleString CommandConsole::PopWord()
{
    if (m_Words.Size() == 0)
        return SimpleString("");
    // Copied out first, because PopFront removes the element that holds the text.
    SimpleString Word((*m_Words.Begin()).CStr());
    m_Words.PopFront();
    return Word;
}

void CommandConsole::PushWord(const SimpleString& Word)
{
    m_Words.PushBack(Word);
}

void CommandConsole::SetCommandLine(const char* pLine)
{
    m_Words.Clear();
    if (!pLine)
        return;
    while (*pLine)
    {
        while (*pLine == ' ' || *pLine == '\t')
            ++pLine;
        size_t Length = strcspn(pLine, " \t");
        // A line ending in blanks gets here with nothing left: "a b " yields a and b, then the
        // last space is skipped, and stopping now keeps an empty word out of the list.
        if (Length == 0)
            break;
        m_Words.PushBack(SimpleString::PrintF("%.*s", int(Length), pLine));
        pLine += Length;
    }
}
