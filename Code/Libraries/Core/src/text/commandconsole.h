// commandconsole -- the words of the text command being executed.
//
// One instance, created on first use and never destroyed. Whoever issues a command puts its
// words in order into m_Words before the command's handler runs, with SetCommandLine (which
// splits a line at spaces and tabs) or word by word with PushWord; the handler then takes its
// arguments one at a time with PopWord. A handler that asks for more words than there are gets
// empty strings, which read as 0 when converted to numbers.
#pragma once

#include "keyboard.h"
#include "list.h"
#include "simplestring.h"

class CommandConsole
{
public:
    static CommandConsole* GetInstance();   // the one console, created on the first call

    // removes and returns the first word, or "" when none is left
    SimpleString PopWord();
    void         PushWord(const SimpleString& Word); // appends a word to the current command
    // replaces the words with those of a line split at spaces and tabs
    void         SetCommandLine(const char* pLine);

    List<SimpleString> m_Words;      // the current command's words, first word at the head
    Keyboard           m_Keyboard;   // the console's own keyboard; nothing ticks it
};
