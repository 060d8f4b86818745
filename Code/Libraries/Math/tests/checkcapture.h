// checkcapture -- collects failed-check reports during a test and answers Retry, so every check
// site stays armed for the next test.
#pragma once

#include "platformdebugoutput.h"
#include "platformmessagebox.h"

#include <string>

class CheckCapture
{
public:
    CheckCapture();
    ~CheckCapture();

    static std::string s_Output;   // report texts written to standard output since construction
    static int s_Boxes;            // questions asked since construction

private:
    static void Collect(const char* pText);
    static void Discard(const char* pText);
    static EMessageBoxResult Answer(const char* pText, const char* pCaption);

    TextOutputHandler m_PreviousOutput;
    TextOutputHandler m_PreviousDebug;
    MessageBoxHandler m_PreviousBox;
};

inline std::string CheckCapture::s_Output;
inline int CheckCapture::s_Boxes = 0;

inline CheckCapture::CheckCapture()
{
    s_Output.clear();
    s_Boxes = 0;
    m_PreviousOutput = SetStandardOutputHandler(&Collect);
    m_PreviousDebug = SetDebugOutputHandler(&Discard);
    m_PreviousBox = SetMessageBoxHandler(&Answer);
}

inline CheckCapture::~CheckCapture()
{
    SetStandardOutputHandler(m_PreviousOutput);
    SetDebugOutputHandler(m_PreviousDebug);
    SetMessageBoxHandler(m_PreviousBox);
}

inline void CheckCapture::Collect(const char* pText)
{
    s_Output += pText;
}

inline void CheckCapture::Discard(const char*)
{
}

inline EMessageBoxResult CheckCapture::Answer(const char*, const char*)
{
    ++s_Boxes;
    return EMBR_Retry;
}
