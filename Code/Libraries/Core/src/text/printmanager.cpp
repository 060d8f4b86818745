// printmanager -- thresholds, bounded formatting and the three outputs of a print.
#include "printmanager.h"

#include "idatastream.h"
#include "platformdebugoutput.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

// Set while the print manager is being built; a check failing inside that (an allocation) then
// reports straight to the outputs instead of recursing into creation.
static bool s_Creating = false;
// Set while a text goes to the log stream, so that a report raised by the stream's own write
// does not feed itself back into the stream.
static bool s_WritingLog = false;

PrintManager::PrintManager()
    : m_PrintBuffer(new (std::nothrow) char[kPrintBufferSize])
    , m_LogStream(nullptr)
{
    if (m_PrintBuffer)
        m_PrintBuffer[0] = 0;
}

PrintManager* PrintManager::GetInstance()
{
    static PrintManager* s_Instance = nullptr;
    if (!s_Instance && !s_Creating)
    {
        s_Creating = true;
        // The report path must not throw, so a failed allocation leaves the manager unmade and
        // reports go straight to the outputs.
        s_Instance = new (std::nothrow) PrintManager;
        s_Creating = false;
    }
    return s_Instance;
}

void PrintManager::SetChannelLevel(const char* pChannel, int Level)
{
    m_ChannelLevels.Insert(HashedString(pChannel), Level);
}

int PrintManager::GetThreshold(const char* pChannel) const
{
    if (pChannel)
    {
        Map<HashedString, int>::Iterator Found = m_ChannelLevels.Find(HashedString(pChannel));
        if (Found.m_Node)
            return Found.GetValue();
    }
    Map<HashedString, int>::Iterator Default = m_ChannelLevels.Find(HashedString());
    return Default.m_Node ? Default.GetValue() : 0;
}

void PrintManager::Print(const char* pChannel, int Level, const char* pFormat, ...)
{
    if (Level > GetThreshold(pChannel) || !pFormat)
        return;

    // Without a buffer (its allocation failed) the text is formatted on the stack instead.
    char Fallback[kPrintBufferSize];
    char* pText = m_PrintBuffer ? m_PrintBuffer : Fallback;
    va_list Arguments;
    va_start(Arguments, pFormat);
    vsnprintf(pText, kPrintBufferSize, pFormat, Arguments);
    va_end(Arguments);

    PlatformStandardOutput(pText);
    PlatformDebugOutput(pText);
    if (m_LogStream && !s_WritingLog)
    {
        s_WritingLog = true;
        m_LogStream->Write(int(strlen(pText)), pText);
        s_WritingLog = false;
    }
}
