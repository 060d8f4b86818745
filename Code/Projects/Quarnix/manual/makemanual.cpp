// makemanual -- writes the manual page: the hand-written page with its CONTROLS, OPTIONS,
// ENVIRONMENT and EXIT STATUS lists made from the tables --help and --help-all print (options.h),
// so they never drift apart. The page lists every row of the platform it is built for, the
// player's and the engineer's.
//
// Usage: makemanual TEMPLATE OUTPUT. Every line of TEMPLATE is copied, except the lines
// "%%CONTROLS%%", "%%OPTIONS%%", "%%ENVIRONMENT%%" and "%%EXIT STATUS%%", which become the lists
// in man format.
#include "options.h"

#include <cstdio>
#include <cstring>

// A table text as man input: backslashes and dashes escaped (every dash in these texts is an
// option's or a minus sign), and a line that would start with a control character made plain.
static void PutText(FILE* pOut, const char* pText)
{
    if (pText[0] == '.' || pText[0] == '\'')
        fputs("\\&", pOut);
    for (const char* pAt = pText; *pAt; ++pAt)
    {
        if (*pAt == '\\')
            fputs("\\e", pOut);
        else if (*pAt == '-')
            fputs("\\-", pOut);
        else
            fputc(*pAt, pOut);
    }
}

// A table's one-line help as a sentence of the page: a capital first letter and a full stop.
static void PutSentence(FILE* pOut, const char* pText)
{
    if (pText[0] >= 'a' && pText[0] <= 'z')
        fputc(*pText++ - 'a' + 'A', pOut);
    PutText(pOut, pText);
    fputs(".\n", pOut);
}

static void PutControls(FILE* pOut)
{
    for (unsigned i = 0; i < kNumControlDefs; ++i)
    {
        const SControlDef& Def = kControlDefs[i];
        if (!(Def.m_Platforms & kThisPlatform))
            continue;
        fputs(".TP\n.B ", pOut);
        PutText(pOut, Def.m_Keys);
        fputc('\n', pOut);
        PutText(pOut, Def.m_Action);
        fputc('\n', pOut);
    }
}

static void PutOptions(FILE* pOut)
{
    for (unsigned i = 0; i < kNumOptionDefs; ++i)
    {
        const SOptionDef& Def = kOptionDefs[i];
        if (!(Def.m_Platforms & kThisPlatform))
            continue;
        fputs(".TP\n\\fB", pOut);
        PutText(pOut, Def.m_Name);
        fputs("\\fR", pOut);
        if (Def.m_Argument)
        {
            fputs(" \\fI", pOut);
            PutText(pOut, Def.m_Argument);
            fputs("\\fR", pOut);
        }
        fputc('\n', pOut);
        PutSentence(pOut, Def.m_Help);
    }
}

static void PutEnvironment(FILE* pOut)
{
    for (unsigned i = 0; i < kNumEnvironmentDefs; ++i)
    {
        const SEnvironmentDef& Def = kEnvironmentDefs[i];
        if (!(Def.m_Platforms & kThisPlatform))
            continue;
        fputs(".TP\n\\fB", pOut);
        PutText(pOut, Def.m_Name);
        fputs("\\fR=\\fI", pOut);
        PutText(pOut, Def.m_Values);
        fputs("\\fR\n", pOut);
        PutSentence(pOut, Def.m_Help);
    }
}

static void PutExitStatuses(FILE* pOut)
{
    for (unsigned i = 0; i < kNumExitStatusDefs; ++i)
    {
        fprintf(pOut, ".TP\n.B %d\n", int(kExitStatusDefs[i].m_Status));
        PutSentence(pOut, kExitStatusDefs[i].m_Help);
    }
}

int main(int ArgumentCount, char** ppArguments)
{
    if (ArgumentCount != 3)
    {
        fprintf(stderr, "usage: makemanual TEMPLATE OUTPUT\n");
        return 2;
    }
    FILE* pIn = fopen(ppArguments[1], "r");
    if (!pIn)
    {
        fprintf(stderr, "makemanual: cannot read '%s'\n", ppArguments[1]);
        return 1;
    }
    FILE* pOut = fopen(ppArguments[2], "w");
    if (!pOut)
    {
        fclose(pIn);
        fprintf(stderr, "makemanual: cannot write '%s'\n", ppArguments[2]);
        return 1;
    }

    char Line[4096];
    while (fgets(Line, sizeof(Line), pIn))
    {
        if (strcmp(Line, "%%CONTROLS%%\n") == 0)
            PutControls(pOut);
        else if (strcmp(Line, "%%OPTIONS%%\n") == 0)
            PutOptions(pOut);
        else if (strcmp(Line, "%%ENVIRONMENT%%\n") == 0)
            PutEnvironment(pOut);
        else if (strcmp(Line, "%%EXIT STATUS%%\n") == 0)
            PutExitStatuses(pOut);
        else
            fputs(Line, pOut);
    }
    const bool Read = !ferror(pIn);
    fclose(pIn);
    if (fclose(pOut) != 0 || !Read)
    {
        fprintf(stderr, "makemanual: writing '%s' failed\n", ppArguments[2]);
        return 1;
    }
    return 0;
}
