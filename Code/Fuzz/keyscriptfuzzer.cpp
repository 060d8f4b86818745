// keyscriptfuzzer -- the key-script reader of --keys on arbitrary text, against a reference reader
// written from the script format.
//
// Input: the script's bytes, zero bytes included. The reference decides whether the script is
// valid; the reader must agree, name a line in its error and show no control character there,
// and, for a valid script, hold every key down exactly in the frames the reference says, frame by
// frame.
#include "fuzzsupport.h"
#include "keyscript.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace
{
const unsigned kFramesPlayed = 300;
const size_t   kMaxLineLength = 255;   // longer lines are refused, unless blank or a comment

struct SEvent
{
    unsigned m_Frame;
    unsigned m_Key;
    bool     m_Down;
};

bool ReadDecimal(const std::string& Word, unsigned long long Largest, unsigned* pValue)
{
    if (Word.empty() || Word.size() > 10 || Word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long long Value = std::stoull(Word);
    if (Value > Largest)
        return false;
    *pValue = unsigned(Value);
    return true;
}

bool ReadKeyName(const std::string& Word, unsigned* pKey)
{
    static const struct
    {
        const char* m_Name;
        unsigned    m_Code;
    } s_Names[] = {{"W", 87}, {"A", 65}, {"S", 83}, {"D", 68}, {"Q", 81}, {"E", 69}, {"UP", 38},
                   {"DOWN", 40}, {"LEFT", 37}, {"RIGHT", 39}, {"SPACE", 32}, {"CTRL", 17},
                   {"ENTER", 13}, {"ESC", 27}, {"P", 80}, {"M", 77}, {"X", 88},
                   {"L", 76}, {"F1", 112}};
    for (const auto& Name : s_Names)
    {
        if (strcasecmp(Word.c_str(), Name.m_Name) == 0)
        {
            *pKey = Name.m_Code;
            return true;
        }
    }
    return ReadDecimal(Word, 255, pKey);
}

// The script format: lines split at '\n' (one '\r' before it dropped); a line holding a zero byte
// is bad; blank lines and lines whose first non-blank character is '#' are skipped; every other
// line is at most 255 characters of FRAME KEY STATE separated by spaces or tabs. Returns false
// with the 1-based number of the first bad line.
bool ReadReference(const std::string& Text, std::vector<SEvent>* pEvents, unsigned* pBadLine)
{
    unsigned LineNumber = 0;
    size_t Start = 0;
    while (Start < Text.size())
    {
        ++LineNumber;
        size_t End = Text.find('\n', Start);
        if (End == std::string::npos)
            End = Text.size();
        std::string Line = Text.substr(Start, End - Start);
        Start = End + 1;
        const size_t RawLength = Line.size();
        if (!Line.empty() && Line.back() == '\r')
            Line.pop_back();

        if (Line.find('\0') != std::string::npos)
        {
            *pBadLine = LineNumber;
            return false;
        }
        const size_t First = Line.find_first_not_of(" \t");
        if (First == std::string::npos || Line[First] == '#')
            continue;
        if (RawLength > kMaxLineLength)
        {
            *pBadLine = LineNumber;
            return false;
        }
        std::vector<std::string> Words;
        for (size_t At = First; At < Line.size();)
        {
            const size_t WordEnd = std::min(Line.find_first_of(" \t", At), Line.size());
            Words.push_back(Line.substr(At, WordEnd - At));
            At = Line.find_first_not_of(" \t", WordEnd);
            if (At == std::string::npos)
                break;
        }

        SEvent Event = {};
        const bool Good = Words.size() == 3 && ReadDecimal(Words[0], 4000000000ull, &Event.m_Frame) &&
                          Event.m_Frame >= 1 && ReadKeyName(Words[1], &Event.m_Key) &&
                          (strcasecmp(Words[2].c_str(), "down") == 0 || strcasecmp(Words[2].c_str(), "up") == 0);
        if (!Good)
        {
            *pBadLine = LineNumber;
            return false;
        }
        Event.m_Down = strcasecmp(Words[2].c_str(), "down") == 0;
        pEvents->push_back(Event);
    }
    // Frame order; within a frame, file order.
    std::stable_sort(pEvents->begin(), pEvents->end(),
                     [](const SEvent& A, const SEvent& B) { return A.m_Frame < B.m_Frame; });
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t Size)
{
    static const bool s_Started = (FuzzStart(nullptr), true);
    (void)s_Started;

    const std::string Text(reinterpret_cast<const char*>(pData), Size);
    std::vector<SEvent> Events;
    unsigned BadLine = 0;
    const bool Valid = ReadReference(Text, &Events, &BadLine);

    KeyScript Script;
    char Error[512] = "";
    const bool Parsed = Script.Parse(Text.data(), Text.size(), "fuzz.keys", Error, sizeof(Error));
    if (Parsed != Valid)
        FuzzFail("the reader %s a script the reference %s (reference's bad line %u; reader says: %s)",
                 Parsed ? "accepted" : "refused", Valid ? "accepts" : "refuses", BadLine, Error);
    if (!Valid)
    {
        char Expected[32];
        snprintf(Expected, sizeof(Expected), "fuzz.keys:%u:", BadLine);
        FUZZ_CHECK(strncmp(Error, Expected, strlen(Expected)) == 0);
        for (const char* p = Error; *p; ++p)
            FUZZ_CHECK(*p >= 32 && *p < 127);
        return 0;
    }

    bool Down[256] = {};
    size_t Next = 0;
    for (unsigned Frame = 1; Frame <= kFramesPlayed; ++Frame)
    {
        for (; Next < Events.size() && Events[Next].m_Frame <= Frame; ++Next)
            Down[Events[Next].m_Key] = Events[Next].m_Down;
        Script.Poll();
        FUZZ_CHECK(Script.GetFrame() == Frame);
        for (unsigned Key = 0; Key < 256; ++Key)
            FUZZ_CHECK(Script.IsKeyDown(Key) == Down[Key]);
        FUZZ_CHECK(!Script.IsKeyDown(256));
    }
    return 0;
}
