// fuzzsupport -- quiet outputs, the failed-check watch and the choice reader of the fuzz targets.
#include "fuzzsupport.h"

#include "platformdebugoutput.h"
#include "platformmessagebox.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Kept as the caller's pointer, not a copy, so the list must outlive every check that can fail.
static const char* const* s_ppAllowedChecks = nullptr;
static unsigned           s_FailedChecks = 0;

static void DropText(const char*)
{
}

// The report text holds the condition in quotes: Assertion failed: "<condition>" (<comment>).
static bool IsAllowed(const char* pText)
{
    for (const char* const* ppCheck = s_ppAllowedChecks; ppCheck && *ppCheck; ++ppCheck)
    {
        char Quoted[256];
        // The quotes make the whole condition match: an allowed "a < b" does not excuse a report
        // of "a < b && c".
        snprintf(Quoted, sizeof(Quoted), "\"%s\"", *ppCheck);
        if (strstr(pText, Quoted))
            return true;
    }
    return false;
}

static EMessageBoxResult WatchCheck(const char* pText, const char*)
{
    // FuzzFail never returns, so the count below covers allowed checks only.
    if (!IsAllowed(pText))
        FuzzFail("a check failed that this input must never trip:\n%s", pText);
    ++s_FailedChecks;
    return EMBR_Retry;
}

void FuzzStart(const char* const* ppAllowedChecks)
{
    s_ppAllowedChecks = ppAllowedChecks;
    SetStandardOutputHandler(DropText);
    SetDebugOutputHandler(DropText);
    SetMessageBoxHandler(WatchCheck);
}

unsigned FuzzFailedChecks()
{
    return s_FailedChecks;
}

void FuzzFail(const char* pFormat, ...)
{
    va_list Arguments;
    va_start(Arguments, pFormat);
    vfprintf(stderr, pFormat, Arguments);
    va_end(Arguments);
    fputc('\n', stderr);
    // abort need not flush open streams, so the message is pushed out first.
    fflush(stderr);
    abort();
}

uint8_t FuzzReader::Byte()
{
    if (m_Size == 0)
        return 0;
    --m_Size;
    return *m_pData++;
}

uint16_t FuzzReader::Word()
{
    // Read in its own statement because the operands of | have no fixed order; bytes 0x34, 0x12
    // give 0x1234.
    const uint16_t Low = Byte();
    return uint16_t(Low | (Byte() << 8));
}

uint32_t FuzzReader::Long()
{
    const uint32_t Low = Word();
    // Widened before the shift, since a promoted 16-bit value of 0x8000 or more would overflow
    // int.
    return Low | (uint32_t(Word()) << 16);
}

unsigned FuzzReader::Below(unsigned Limit)
{
    // A single possible answer uses up no input, and a Limit of 0 never reaches the modulo.
    if (Limit <= 1)
        return 0;
    // With Limit 12, a byte of 200 gives 8.
    return (Limit <= 256 ? Byte() : Word()) % Limit;
}

const uint8_t* FuzzReader::Take(size_t* pLength)
{
    if (*pLength > m_Size)
        *pLength = m_Size;
    // Points into the input itself, so it is valid only as long as the fuzzer's buffer.
    const uint8_t* pTaken = m_pData;
    m_pData += *pLength;
    m_Size -= *pLength;
    return pTaken;
}

const uint8_t* FuzzReader::TakeRest(size_t* pLength)
{
    *pLength = m_Size;
    return Take(pLength);
}

bool FuzzIsLetter(char Character)
{
    return (Character >= 'a' && Character <= 'z') || (Character >= 'A' && Character <= 'Z');
}

std::string FuzzTwin(const std::string& Name)
{
    std::string Result = Name;
    for (char& Character : Result)
    {
        if (FuzzIsLetter(Character))
            Character = char(Character ^ 0x20);
        else if (Character == '/')
            Character = '\\';
        else if (Character == '\\')
            Character = '/';
    }
    return Result;
}
