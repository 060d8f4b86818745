// keyscript -- key states read from a script, frame by frame.
#include "keyscript.h"

#include "virtualkeys.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

// Turns text lines of the form FRAME KEY STATE into a list of key events sorted by frame, then
// plays them back one frame at a time. LoadFile reads a whole file into memory and hands it to
// Parse, which rewinds playback and rebuilds the list. From then on Poll or Apply moves the script
// forward one frame per call, and IsKeyDown reads the resulting key states without advancing
// anything. A key keeps its state until a later event changes it.
struct SKeyName
{
    const char* m_Name;
    unsigned    m_Code;
};

static const SKeyName kKeyNames[] = {
    {"W", EVK_W}, {"A", EVK_A}, {"S", EVK_S}, {"D", EVK_D}, {"Q", EVK_Q}, {"E", EVK_E},
    {"UP", EVK_Up}, {"DOWN", EVK_Down}, {"LEFT", EVK_Left}, {"RIGHT", EVK_Right},
    {"SPACE", EVK_Space}, {"CTRL", EVK_Control}, {"ENTER", EVK_Enter}, {"ESC", EVK_Escape},
};

static const unsigned kMaxLineLength = 255;

// A whole decimal number made of digits only, at most Largest.
static bool ReadNumber(const char* pWord, unsigned long Largest, unsigned* pValue)
{
    // Ten characters suffice for the largest frame number accepted; an eleventh is refused even if
    // it is a leading zero. If strtoul saturates where unsigned long has 32 bits, the result
    // 4294967295 still exceeds that limit and is refused.
    if (!*pWord || strlen(pWord) > 10)
        return false;
    for (const char* p = pWord; *p; ++p)
        if (*p < '0' || *p > '9')
            return false;
    unsigned long Value = strtoul(pWord, nullptr, 10);
    if (Value > Largest)
        return false;
    *pValue = unsigned(Value);
    return true;
}

static bool ReadKey(const char* pWord, unsigned* pCode)
{
    for (const SKeyName& Key : kKeyNames)
    {
        if (strcasecmp(pWord, Key.m_Name) == 0)
        {
            *pCode = Key.m_Code;
            return true;
        }
    }
    // The upper bound matters because Poll uses the code as an index into m_Down without checking
    // it again.
    return ReadNumber(pWord, kNumVirtualKeys - 1, pCode);
}

KeyScript::KeyScript()
{
}

bool KeyScript::LoadFile(const char* pFileName, char* pError, unsigned ErrorSize)
{
    FILE* pFile = fopen(pFileName, "rb");
    if (!pFile)
    {
        snprintf(pError, ErrorSize, "%s: cannot open the key script", pFileName);
        return false;
    }
    fseek(pFile, 0, SEEK_END);
    long Length = ftell(pFile);
    fseek(pFile, 0, SEEK_SET);
    if (Length < 0)
    {
        fclose(pFile);
        snprintf(pError, ErrorSize, "%s: cannot read the key script", pFileName);
        return false;
    }
    // The extra byte holds the terminator Parse relies on. It goes after the bytes actually read,
    // so a short read still ends cleanly.
    char* pText = new char[Length + 1];
    size_t Read = fread(pText, 1, size_t(Length), pFile);
    fclose(pFile);
    pText[Read] = 0;
    const bool Parsed = Parse(pText, pFileName, pError, ErrorSize);
    delete[] pText;
    return Parsed;
}

bool KeyScript::Parse(const char* pText, const char* pSourceName, char* pError, unsigned ErrorSize)
{
    m_Events.Clear();
    m_NextEvent = 0;
    m_Frame = 0;
    memset(m_Down, 0, sizeof(m_Down));

    unsigned LineNumber = 0;
    const char* pLine = pText;
    while (*pLine)
    {
        ++LineNumber;
        const char* pLineStart = pLine;
        const char* pEnd = strchr(pLine, '\n');
        size_t Length = pEnd ? size_t(pEnd - pLine) : strlen(pLine);
        char Line[kMaxLineLength + 1];
        const size_t Copied = Length < kMaxLineLength ? Length : kMaxLineLength;
        memcpy(Line, pLine, Copied);
        Line[Copied] = 0;
        if (Copied && Line[Copied - 1] == '\r')
            Line[Copied - 1] = 0;
        pLine += Length + (pEnd ? 1 : 0);

        // Blank lines and comments are told from the whole line, not from the part kept above: a
        // long line may hide its first word, or its '#', past the cut.
        size_t First = 0;
        while (First < Length && (pLineStart[First] == ' ' || pLineStart[First] == '\t'))
            ++First;
        const bool Blank = First == Length || (First + 1 == Length && pLineStart[First] == '\r');
        if (Blank || pLineStart[First] == '#')
            continue;
        char* pCursor = Line;
        while (*pCursor == ' ' || *pCursor == '\t')
            ++pCursor;

        // There is room for one word more than a valid line has, so trailing text makes the count
        // 4 and the line is refused.
        char* pWords[4] = {};
        unsigned WordCount = 0;
        char* pSave = nullptr;
        for (char* pWord = strtok_r(pCursor, " \t", &pSave); pWord && WordCount < 4;
             pWord = strtok_r(nullptr, " \t", &pSave))
            pWords[WordCount++] = pWord;

        SKeyEvent Event = {0, LineNumber, 0, false};
        const bool Good = Length <= kMaxLineLength && WordCount == 3 &&
                          ReadNumber(pWords[0], 4000000000ul, &Event.m_Frame) && Event.m_Frame >= 1 &&
                          ReadKey(pWords[1], &Event.m_Key) &&
                          (strcasecmp(pWords[2], "down") == 0 || strcasecmp(pWords[2], "up") == 0);
        if (!Good)
        {
            char Shown[64];
            // Quotes the source text because strtok_r has already cut Line into words. At most 60
            // characters are shown, which fits Shown with its terminator.
            snprintf(Shown, sizeof(Shown), "%.*s", int(Copied < 60 ? Copied : 60), pLineStart);
            snprintf(pError, ErrorSize,
                     "%s:%u: expected 'FRAME KEY STATE' (FRAME from 1, KEY W A S D Q E UP DOWN LEFT RIGHT "
                     "SPACE CTRL ENTER ESC or 0-255, STATE down or up), got '%s'",
                     pSourceName, LineNumber, Shown);
            // One bad line discards the whole script, including the good lines before it.
            m_Events.Clear();
            return false;
        }
        Event.m_Down = strcasecmp(pWords[2], "down") == 0;

        // Insertion keeps frame order, and file order within a frame.
        m_Events.PushBack(Event);
        unsigned i = m_Events.Size() - 1;
        // The strict comparison keeps equal frames in file order: with frames 5, 9 and then 5, the
        // 9 moves up to index 2 and the new 5 lands at index 1, after the first 5.
        while (i > 0 && m_Events[i - 1].m_Frame > Event.m_Frame)
        {
            m_Events[i] = m_Events[i - 1];
            --i;
        }
        m_Events[i] = Event;
    }
    return true;
}

// Advances the script itself, so a frame calls either this or Poll, not both. States are merged
// with OR: a scripted "up" does not release a key the snapshot already holds down.
void KeyScript::Apply(SKeySnapshot* pKeys)
{
    Poll();
    for (unsigned Key = 0; Key < kNumVirtualKeys; ++Key)
        pKeys->m_Down[Key] = pKeys->m_Down[Key] || m_Down[Key];
}

void KeyScript::Poll()
{
    // Counting before the events are compared makes the first call frame 1, the lowest frame Parse
    // accepts. When one frame has several events for a key, the last one wins.
    ++m_Frame;
    while (m_NextEvent < m_Events.Size() && m_Events[m_NextEvent].m_Frame <= m_Frame)
    {
        const SKeyEvent& Event = m_Events[m_NextEvent++];
        m_Down[Event.m_Key] = Event.m_Down;
    }
}

bool KeyScript::IsKeyDown(unsigned VirtualKey) const
{
    return VirtualKey < kNumVirtualKeys && m_Down[VirtualKey];
}
