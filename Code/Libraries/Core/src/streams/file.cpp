// file -- comparing the paths of data files.
#include "file.h"

#include "engineassert.h"

static bool IsSlash(char Character)
{
    return Character == '/' || Character == '\\';
}

static char ToLowerAscii(char Character)
{
    return (Character >= 'A' && Character <= 'Z') ? char(Character - 'A' + 'a') : Character;
}

// Paths written on either platform name the same file, so '\' and '/' are one character here,
// and letters match in either case. Only ASCII letters fold: other bytes must be equal.
bool File::Compare(const char* Iter1, const char* Iter2)
{
    ASSERT(Iter1);
    ASSERT(Iter2);
    if (!Iter1 || !Iter2)
        return false;

    for (; *Iter1; ++Iter1, ++Iter2)
    {
        if (!*Iter2)
            return true;
        if (*Iter1 == *Iter2)
            continue;
        if (IsSlash(*Iter1) && IsSlash(*Iter2))
            continue;
        if (ToLowerAscii(*Iter1) != ToLowerAscii(*Iter2))
            return false;
    }
    return true;
}
