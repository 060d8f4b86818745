// keyscript -- key states read from a script, frame by frame.
#include "keyscript.h"

#include "escapetext.h"
#include "platformfiles.h"
#include "virtualkeys.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

struct SKeyName
{
    const char* m_Name;
    unsigned    m_Code;
};

static const SKeyName kKeyNames[] = {
    {"W", EVK_W}, {"A", EVK_A}, {"S", EVK_S}, {"D", EVK_D}, {"Q", EVK_Q}, {"E", EVK_E},
    {"UP", EVK_Up}, {"DOWN", EVK_Down}, {"LEFT", EVK_Left}, {"RIGHT", EVK_Right},
    {"SPACE", EVK_Space}, {"CTRL", EVK_Control}, {"ENTER", EVK_Enter}, {"ESC", EVK_Escape},
    {"P", EVK_P}, {"M", EVK_M}, {"X", EVK_X}, {"L", EVK_L}, {"F1", EVK_F1},
};

static const unsigned kMaxLineLength = 255;
// Far beyond any script a test or a player writes.
static const size_t   kLargestScript = size_t(256) << 20;

// A whole decimal number made of digits only, at most Largest.
static bool ReadNumber(const char* pWord, unsigned long Largest, unsigned* pValue)
{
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
    return ReadNumber(pWord, kNumVirtualKeys - 1, pCode);
}

KeyScript::KeyScript()
{
}

// Orders events by frame, and by line within a frame: the file order of one frame's events.
int KeyScript::CompareEvents(const void* pLeft, const void* pRight)
{
    const SKeyEvent& Left = *static_cast<const SKeyEvent*>(pLeft);
    const SKeyEvent& Right = *static_cast<const SKeyEvent*>(pRight);
    if (Left.m_Frame != Right.m_Frame)
        return Left.m_Frame < Right.m_Frame ? -1 : 1;
    return Left.m_Line < Right.m_Line ? -1 : Left.m_Line > Right.m_Line ? 1 : 0;
}

bool KeyScript::LoadFile(const char* pFileName, char* pError, unsigned ErrorSize)
{
    char Reason[160];
    size_t Size = 0;
    char* pText = PlatformReadWholeFile(pFileName, kLargestScript, &Size, Reason, sizeof(Reason));
    if (!pText && errno != 0)
    {
        snprintf(pError, ErrorSize, "%s: cannot open the key script", pFileName);
        return false;
    }
    if (!pText)
    {
        snprintf(pError, ErrorSize, "%s: cannot read the key script: %s", pFileName, Reason);
        return false;
    }
    const bool Parsed = Parse(pText, Size, pFileName, pError, ErrorSize);
    delete[] pText;
    return Parsed;
}

bool KeyScript::Parse(const char* pText, const char* pSourceName, char* pError, unsigned ErrorSize)
{
    return Parse(pText, strlen(pText), pSourceName, pError, ErrorSize);
}

bool KeyScript::Parse(const char* pText, size_t TextLength, const char* pSourceName, char* pError, unsigned ErrorSize)
{
    m_Events.Clear();
    m_NextEvent = 0;
    m_Frame = 0;
    memset(m_Down, 0, sizeof(m_Down));

    unsigned LineNumber = 0;
    const char* pLine = pText;
    const char* const pTextEnd = pText + TextLength;
    bool InOrder = true;
    while (pLine < pTextEnd)
    {
        ++LineNumber;
        const char* pLineStart = pLine;
        const char* pEnd = static_cast<const char*>(memchr(pLine, '\n', size_t(pTextEnd - pLine)));
        size_t Length = pEnd ? size_t(pEnd - pLine) : size_t(pTextEnd - pLine);
        char Line[kMaxLineLength + 1];
        const size_t Copied = Length < kMaxLineLength ? Length : kMaxLineLength;
        memcpy(Line, pLine, Copied);
        Line[Copied] = 0;
        if (Copied && Line[Copied - 1] == '\r')
            Line[Copied - 1] = 0;
        pLine += Length + (pEnd ? 1 : 0);

        // Blank lines and comments are told from the whole line, not from the part kept above: a
        // long line may hide its first word, or its '#', past the cut. A NUL byte anywhere makes
        // the line malformed, so that nothing after it is lost unseen.
        size_t First = 0;
        while (First < Length && (pLineStart[First] == ' ' || pLineStart[First] == '\t'))
            ++First;
        const bool HasNul = memchr(pLineStart, 0, Length) != nullptr;
        const bool Blank = First == Length || (First + 1 == Length && pLineStart[First] == '\r');
        if (!HasNul && (Blank || pLineStart[First] == '#'))
            continue;
        char* pCursor = Line;
        while (*pCursor == ' ' || *pCursor == '\t')
            ++pCursor;

        char* pWords[4] = {};
        unsigned WordCount = 0;
        char* pSave = nullptr;
        for (char* pWord = strtok_r(pCursor, " \t", &pSave); pWord && WordCount < 4;
             pWord = strtok_r(nullptr, " \t", &pSave))
            pWords[WordCount++] = pWord;

        SKeyEvent Event = {0, LineNumber, 0, false};
        const bool Good = !HasNul && Length <= kMaxLineLength && WordCount == 3 &&
                          ReadNumber(pWords[0], 4000000000ul, &Event.m_Frame) && Event.m_Frame >= 1 &&
                          ReadKey(pWords[1], &Event.m_Key) &&
                          (strcasecmp(pWords[2], "down") == 0 || strcasecmp(pWords[2], "up") == 0);
        if (!Good)
        {
            // The line is shown as it stands, its control characters escaped: a script's bytes
            // must not reach the terminal as its commands.
            char Shown[4 * 60 + 1];
            EscapeText(pLineStart, Copied < 60 ? Copied : 60, Shown, sizeof(Shown));
            snprintf(pError, ErrorSize,
                     "%s:%u: expected 'FRAME KEY STATE' (FRAME from 1, KEY W A S D Q E UP DOWN LEFT RIGHT "
                     "SPACE CTRL ENTER ESC or 0-255, STATE down or up), got '%s'%s",
                     pSourceName, LineNumber, Shown, HasNul ? " (it holds a NUL byte)" : "");
            m_Events.Clear();
            return false;
        }
        Event.m_Down = strcasecmp(pWords[2], "down") == 0;
        InOrder = InOrder && (m_Events.Size() == 0 || m_Events[m_Events.Size() - 1].m_Frame <= Event.m_Frame);
        m_Events.PushBack(Event);
    }
    // Lines may come in any order; one sort puts them in frame order, file order within a frame.
    if (!InOrder)
        qsort(&m_Events[0], m_Events.Size(), sizeof(SKeyEvent), CompareEvents);
    return true;
}

void KeyScript::Apply(SKeySnapshot* pKeys)
{
    Poll();
    for (unsigned Key = 0; Key < kNumVirtualKeys; ++Key)
        pKeys->m_Down[Key] = pKeys->m_Down[Key] || m_Down[Key];
}

void KeyScript::Poll()
{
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
