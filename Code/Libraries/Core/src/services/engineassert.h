// engineassert -- checks that report a failure and keep running.
//
// A failed check prints its report through the print manager (standard output and the debugger
// output), then asks Abort / Retry / Ignore. Whatever the answer, execution continues after the
// check; Ignore silences that one site for the rest of the run, or until ResetIgnoredChecks (which
// the tests call between cases that share a process). Each site owns one static ignore flag, so a
// site inside a template has one flag per instantiation. A passing check costs the flag test and
// the condition.
//
// Report format (two lines):
//   Assertion failed: "<condition>" (<comment>)
//   in <function> in <source file> at line <line>
//
// The function is the qualified name with template arguments filled in ("Array<SEntity>::operator[]",
// "Keyboard::IsHigh"). A report is composed on the stack in bounded buffers and allocates nothing
// of its own, so checks may fail during static initialisation and at exit.
#pragma once

// Reports a failed check at a site; sets *pIgnore when the answer was Ignore, and remembers the
// flag for ResetIgnoredChecks, so it must live as long as the program (the site's static).
// Returns true for Abort.
bool ReportFailedCheck(const char* pCondition, const char* pComment, const char* pFunction,
                       const char* pFile, int Line, bool* pIgnore);

// Shows a composed report in the Abort / Retry / Ignore box; sets *pIgnore on Ignore. Returns true for Abort.
bool ReportAssertion(const char* pMessage, bool* pIgnore);

// Arms again every site an Ignore answer silenced through ReportFailedCheck. Returns false when
// more sites were silenced since the last reset than it can remember (those stay silenced).
bool ResetIgnoredChecks();

// Writes the qualified name of a compiler function signature into pOut (cut to OutSize bytes with
// its terminator): "T& Array<T>::operator[](unsigned int) [with T = SEntity]" gives
// "Array<SEntity>::operator[]". Returns the length written.
unsigned FormatFunctionName(const char* pSignature, char* pOut, unsigned OutSize);

#define ASSERTDESC(Condition, Comment)                                                          \
    do                                                                                          \
    {                                                                                           \
        static bool s_AssertIgnore = false;                                                     \
        if (!s_AssertIgnore && !(Condition))                                                    \
            ReportFailedCheck(#Condition, Comment, __PRETTY_FUNCTION__, __FILE__, __LINE__,     \
                              &s_AssertIgnore);                                                 \
    } while (0)

#define ASSERT(Condition) ASSERTDESC(Condition, "")
