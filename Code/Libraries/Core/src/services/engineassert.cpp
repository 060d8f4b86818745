// engineassert -- composing a failed check's report and asking what to do about it.
#include "engineassert.h"

#include "platformdebugoutput.h"
#include "platformmessagebox.h"
#include "printmanager.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace
{

// Longest function name a report carries, and the message buffer (the size of the box buffer).
const unsigned kFunctionNameSize = 256;
const unsigned kMessageSize = 1024;
const unsigned kMaxTemplateArguments = 16;

// Sites silenced since the last ResetIgnoredChecks: far more than a program has sites that fail.
const unsigned kMaxIgnoredSites = 1024;
bool* s_pIgnoredSites[kMaxIgnoredSites];
// Sites silenced so far; may run past kMaxIgnoredSites, which the reset then reports.
std::atomic<unsigned> s_IgnoredSiteCount{0};

const char kBoxChoices[] = "\nAbort to debug\nRetry to continue\nIgnore to continue and disable this assert";

// A piece of the signature text, not terminated.
struct STextRange
{
    const char* m_Start;
    unsigned    m_Length;
};

// Appends to a fixed buffer, dropping whatever does not fit; the buffer stays terminated.
struct SBoundedWriter
{
    char*    m_Buffer;
    unsigned m_Size;
    unsigned m_Length;

    void Put(char Character)
    {
        if (m_Length + 1 < m_Size)
        {
            m_Buffer[m_Length++] = Character;
            m_Buffer[m_Length] = 0;
        }
    }
    void Put(STextRange Text)
    {
        for (unsigned i = 0; i < Text.m_Length; ++i)
            Put(Text.m_Start[i]);
    }
};

bool IsIdentifierCharacter(char Character)
{
    return (Character >= 'a' && Character <= 'z') || (Character >= 'A' && Character <= 'Z') ||
           (Character >= '0' && Character <= '9') || Character == '_';
}

bool StartsWith(const char* pText, const char* pPrefix)
{
    return strncmp(pText, pPrefix, strlen(pPrefix)) == 0;
}

bool IsOperatorKeyword(const char* pSignature, const char* pAt)
{
    return StartsWith(pAt, "operator") && (pAt == pSignature || !IsIdentifierCharacter(pAt[-1])) &&
           !IsIdentifierCharacter(pAt[8]);
}

STextRange Trim(const char* pStart, const char* pEnd)
{
    while (pStart < pEnd && *pStart == ' ')
        ++pStart;
    while (pEnd > pStart && pEnd[-1] == ' ')
        --pEnd;
    return STextRange{pStart, unsigned(pEnd - pStart)};
}

// The template bindings a signature ends with: "[with T = A; U = B]" (gcc) or "[T = A, U = B]"
// (clang). Bindings whose name is not a plain identifier (typedefs such as "Array<T>::Type") are
// dropped. Returns the number of bindings found.
unsigned ParseTemplateBindings(const char* pSignature, STextRange* pNames, STextRange* pValues)
{
    const char* pEnd = pSignature + strlen(pSignature);
    while (pEnd > pSignature && pEnd[-1] == ' ')
        --pEnd;
    if (pEnd == pSignature || pEnd[-1] != ']')
        return 0;

    // Find the '[' matching the final ']' (values may hold array types such as "int [4]").
    const char* pOpen = pEnd - 1;
    int Depth = 0;
    for (;;)
    {
        if (*pOpen == ']')
            ++Depth;
        else if (*pOpen == '[' && --Depth == 0)
            break;
        if (pOpen == pSignature)
            return 0;
        --pOpen;
    }

    const char* pCursor = pOpen + 1;
    const char* pClose = pEnd - 1;
    char Separator = ',';
    if (StartsWith(pCursor, "with "))
    {
        pCursor += 5;
        Separator = ';';
    }

    unsigned Count = 0;
    while (pCursor < pClose && Count < kMaxTemplateArguments)
    {
        // One binding runs to the next separator outside brackets.
        const char* pBindingEnd = pCursor;
        int Nesting = 0;
        while (pBindingEnd < pClose && !(Nesting == 0 && *pBindingEnd == Separator))
        {
            if (*pBindingEnd == '<' || *pBindingEnd == '(' || *pBindingEnd == '[')
                ++Nesting;
            else if ((*pBindingEnd == '>' || *pBindingEnd == ')' || *pBindingEnd == ']') && Nesting > 0)
                --Nesting;
            ++pBindingEnd;
        }

        const char* pEquals = strstr(pCursor, " = ");
        if (pEquals && pEquals < pBindingEnd)
        {
            STextRange Name = Trim(pCursor, pEquals);
            bool Plain = Name.m_Length > 0;
            for (unsigned i = 0; i < Name.m_Length; ++i)
                Plain = Plain && IsIdentifierCharacter(Name.m_Start[i]);
            if (Plain)
            {
                pNames[Count] = Name;
                pValues[Count] = Trim(pEquals + 3, pBindingEnd);
                ++Count;
            }
        }
        pCursor = pBindingEnd + 1;
    }
    return Count;
}

// Finds the qualified name inside a signature: after the return type, before the parameters.
STextRange FindQualifiedName(const char* pSignature, const char** ppOperator)
{
    const char* pStart = pSignature;
    const char* pCursor = pSignature;
    int Depth = 0;
    *ppOperator = nullptr;
    while (*pCursor)
    {
        char Character = *pCursor;
        if (Depth == 0 && Character == ' ')
        {
            pStart = pCursor + 1;
        }
        else if (Depth == 0 && IsOperatorKeyword(pSignature, pCursor))
        {
            // The operator's own token may hold spaces, brackets and angle brackets
            // ("operator new []", "operator<<", "operator()"): it runs to the parameter list.
            *ppOperator = pCursor;
            const char* pToken = pCursor + 8;
            while (*pToken == ' ')
                ++pToken;
            if (pToken[0] == '(' && pToken[1] == ')')
            {
                pToken += 2;
            }
            else if (*pToken && strchr("+-*/%^&|~!=<>,[]", *pToken))
            {
                while (*pToken && strchr("+-*/%^&|~!=<>,[]", *pToken))
                    ++pToken;
            }
            else
            {
                // "new", "delete" or a conversion, whose type may hold template arguments.
                int Nesting = 0;
                while (*pToken && !(Nesting == 0 && *pToken == '('))
                {
                    if (*pToken == '<')
                        ++Nesting;
                    else if (*pToken == '>' && Nesting > 0)
                        --Nesting;
                    ++pToken;
                }
            }
            pCursor = pToken;
            break;
        }
        else if (Character == '(' && Depth == 0 && StartsWith(pCursor, "(anonymous namespace)"))
        {
            pCursor += strlen("(anonymous namespace)");
            continue;
        }
        else if (Character == '(' && Depth == 0)
        {
            break;
        }
        else if (Character == '<' || Character == '(')
        {
            ++Depth;
        }
        else if ((Character == '>' || Character == ')') && Depth > 0)
        {
            --Depth;
        }
        ++pCursor;
    }
    while (pStart < pCursor && (*pStart == '*' || *pStart == '&'))
        ++pStart;
    return Trim(pStart, pCursor);
}

} // namespace

unsigned FormatFunctionName(const char* pSignature, char* pOut, unsigned OutSize)
{
    if (!pOut || OutSize == 0)
        return 0;
    SBoundedWriter Writer{pOut, OutSize, 0};
    pOut[0] = 0;
    if (!pSignature)
        return 0;

    STextRange Names[kMaxTemplateArguments];
    STextRange Values[kMaxTemplateArguments];
    unsigned Bindings = ParseTemplateBindings(pSignature, Names, Values);
    const char* pOperator = nullptr;
    STextRange Name = FindQualifiedName(pSignature, &pOperator);

    const char* pCursor = Name.m_Start;
    const char* pEnd = Name.m_Start + Name.m_Length;
    int Depth = 0;
    while (pCursor < pEnd)
    {
        if (pCursor == pOperator)
        {
            // Copied as it stands, except that gcc's "new []" becomes "new[]".
            for (; pCursor < pEnd; ++pCursor)
                if (!(*pCursor == ' ' && pCursor + 1 < pEnd && pCursor[1] == '['))
                    Writer.Put(*pCursor);
            break;
        }
        if (IsIdentifierCharacter(*pCursor))
        {
            STextRange Identifier{pCursor, 0};
            while (pCursor < pEnd && IsIdentifierCharacter(*pCursor))
                ++pCursor;
            Identifier.m_Length = unsigned(pCursor - Identifier.m_Start);
            // Template parameters are only replaced inside template argument lists, so a class
            // that happens to share a parameter's name keeps its own.
            bool Replaced = false;
            for (unsigned i = 0; Depth > 0 && !Replaced && i < Bindings; ++i)
            {
                if (Names[i].m_Length == Identifier.m_Length &&
                    strncmp(Names[i].m_Start, Identifier.m_Start, Identifier.m_Length) == 0)
                {
                    Writer.Put(Values[i]);
                    Replaced = true;
                }
            }
            if (!Replaced)
                Writer.Put(Identifier);
            continue;
        }
        if (*pCursor == '<')
            ++Depth;
        else if (*pCursor == '>' && Depth > 0)
            --Depth;
        Writer.Put(*pCursor);
        ++pCursor;
    }
    return Writer.m_Length;
}

bool ReportFailedCheck(const char* pCondition, const char* pComment, const char* pFunction,
                       const char* pFile, int Line, bool* pIgnore)
{
    char Function[kFunctionNameSize];
    FormatFunctionName(pFunction, Function, sizeof(Function));

    char Message[kMessageSize];
    int Length = snprintf(Message, sizeof(Message), "Assertion failed: \"%s\" (%s)\nin %s in %s at line %d\n",
                          pCondition ? pCondition : "", pComment ? pComment : "", Function,
                          pFile ? pFile : "", Line);
    // A message cut to the buffer still ends its last line.
    if (Length >= int(sizeof(Message)))
        Message[sizeof(Message) - 2] = '\n';

    // The text reaches the outputs before the box is shown, so it survives a process killed
    // while the box is open.
    PrintManager* pPrintManager = PrintManager::GetInstance();
    if (pPrintManager)
    {
        pPrintManager->Print(nullptr, 0, "%s", Message);
    }
    else
    {
        PlatformStandardOutput(Message);
        PlatformDebugOutput(Message);
    }
    const bool Abort = ReportAssertion(Message, pIgnore);
    if (pIgnore && *pIgnore)
    {
        const unsigned Slot = s_IgnoredSiteCount.fetch_add(1);
        if (Slot < kMaxIgnoredSites)
            s_pIgnoredSites[Slot] = pIgnore;
    }
    return Abort;
}

bool ResetIgnoredChecks()
{
    const unsigned Count = s_IgnoredSiteCount.exchange(0);
    for (unsigned i = 0; i < Count && i < kMaxIgnoredSites; ++i)
        *s_pIgnoredSites[i] = false;
    return Count <= kMaxIgnoredSites;
}

bool ReportAssertion(const char* pMessage, bool* pIgnore)
{
    char BoxText[kMessageSize];
    snprintf(BoxText, sizeof(BoxText), "%s%s", pMessage ? pMessage : "", kBoxChoices);

    switch (PlatformMessageBox(BoxText, "Assertion failed"))
    {
    case EMBR_Ignore:
        if (pIgnore)
            *pIgnore = true;
        return false;
    case EMBR_Abort:
        // No debugger break is offered: the caller continues after Abort as after Retry, and the
        // site stays armed. The true answer only tells the caller which button it was.
        return true;
    default:
        return false;
    }
}
