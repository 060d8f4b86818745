// fuzzsupport -- what every fuzz target shares: quiet outputs, a watch on failed checks, and a
// reader that turns the fuzzer's bytes into choices.
//
// A fuzz run feeds millions of inputs, so nothing may be printed per input and no check may wait
// for an answer. Failed checks are answered Retry, so a site keeps reporting (Ignore would hide
// every later failure of that site for the rest of the run). A target names the checks its input
// may rightly trip (a read past the end of a stream the input sized, say); any other failed check
// is a finding and ends the run with the report on standard error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Once per process: drops printed texts and installs the check watch. ppAllowedChecks is a null-
// terminated list of check conditions exactly as reported (without quotes), or null for none.
void FuzzStart(const char* const* ppAllowedChecks);

unsigned FuzzFailedChecks();   // failed checks (allowed ones) since the process started

// Ends the run as a finding: the message on standard error, then abort, which libFuzzer catches
// and saves the input for.
[[noreturn]] void FuzzFail(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));

#define FUZZ_CHECK(Condition)                                                           \
    do                                                                                  \
    {                                                                                   \
        if (!(Condition))                                                               \
            FuzzFail("%s:%d: expectation failed: %s", __FILE__, __LINE__, #Condition);  \
    } while (0)

// Names the engine matches up to ASCII case and slash direction.
bool        FuzzIsLetter(char Character);            // an ASCII letter
// every letter's case and every slash's direction flipped
std::string FuzzTwin(const std::string& Name);

// Takes choices from the front of the input; an exhausted input reads as zeros.
class FuzzReader
{
public:
    FuzzReader(const uint8_t* pData, size_t Size) : m_pData(pData), m_Size(Size) {}

    bool     IsEmpty() const { return m_Size == 0; }
    size_t   Remaining() const { return m_Size; }
    uint8_t  Byte();                                   // one byte
    uint16_t Word();                                   // two bytes, little-endian
    uint32_t Long();                                   // four bytes, little-endian
    // a number from 0 to Limit - 1 (Limit 1 to 65536)
    unsigned Below(unsigned Limit);
    // up to *pLength bytes; *pLength becomes the count taken
    const uint8_t* Take(size_t* pLength);
    const uint8_t* TakeRest(size_t* pLength);          // everything left

private:
    const uint8_t* m_pData;
    size_t         m_Size;
};
