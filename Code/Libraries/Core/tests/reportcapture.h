// reportcapture -- a test fixture that catches what failed checks print and answers their box.
#pragma once

#include "platformdebugoutput.h"
#include "platformmessagebox.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// While alive, standard output, debugger output and the box go to the given handlers; the
// handlers before it come back when it ends. Allocates nothing, so it also serves tests that
// take the engine's new away from the heap.
class ReportRedirect
{
public:
    ReportRedirect(TextOutputHandler Standard, TextOutputHandler Debug, MessageBoxHandler Box)
        : m_PreviousStandard(SetStandardOutputHandler(Standard)),
          m_PreviousDebug(SetDebugOutputHandler(Debug)),
          m_PreviousBox(SetMessageBoxHandler(Box))
    {
    }
    ~ReportRedirect()
    {
        SetStandardOutputHandler(m_PreviousStandard);
        SetDebugOutputHandler(m_PreviousDebug);
        SetMessageBoxHandler(m_PreviousBox);
    }
    ReportRedirect(const ReportRedirect&) = delete;
    ReportRedirect& operator=(const ReportRedirect&) = delete;

private:
    TextOutputHandler m_PreviousStandard;
    TextOutputHandler m_PreviousDebug;
    MessageBoxHandler m_PreviousBox;
};

// While alive, standard output, debugger output and the box go to these records instead of the
// terminal; the box answers with s_Answer.
class ReportCapture
{
public:
    ReportCapture() : m_Redirect(&CaptureStandard, &CaptureDebug, &AnswerBox)
    {
        Reset();
        s_Answer = EMBR_Ignore;
    }

    static void Reset()
    {
        s_Standard.clear();
        s_Debug.clear();
        s_BoxTexts.clear();
        s_BoxCaptions.clear();
        s_StandardAtBox.clear();
    }

    // Number of boxes shown since the last Reset.
    static size_t Boxes() { return s_BoxTexts.size(); }

    static inline std::string              s_Standard;       // all standard output
    static inline std::string              s_Debug;          // all debugger output
    static inline std::vector<std::string> s_BoxTexts;       // text of every box shown
    static inline std::vector<std::string> s_BoxCaptions;    // caption of every box shown
    // standard output as it stood when each box opened
    static inline std::vector<std::string> s_StandardAtBox;
    static inline EMessageBoxResult        s_Answer = EMBR_Ignore;

private:
    static void CaptureStandard(const char* pText) { s_Standard += pText; }
    static void CaptureDebug(const char* pText) { s_Debug += pText; }
    static EMessageBoxResult AnswerBox(const char* pText, const char* pCaption)
    {
        s_BoxTexts.push_back(pText);
        s_BoxCaptions.push_back(pCaption);
        s_StandardAtBox.push_back(s_Standard);
        return s_Answer;
    }

    ReportRedirect m_Redirect;
};

// The report a check at a line of a source file produces.
inline std::string ExpectedReport(const char* pCondition, const char* pComment, const char* pFunction,
                                  const char* pFile, int Line)
{
    return std::string("Assertion failed: \"") + pCondition + "\" (" + pComment + ")\nin " + pFunction +
           " in " + pFile + " at line " + std::to_string(Line) + "\n";
}

// The source file a captured report names ("... in <file> at line <n>\n") and, in *pLine, its
// line; "" when the report names none.
inline std::string ReportedSourceFile(const std::string& Report, int* pLine = nullptr)
{
    size_t LinePos = Report.rfind(" at line ");
    size_t FilePos = Report.rfind(" in ", LinePos);
    if (LinePos == std::string::npos || FilePos == std::string::npos)
        return "";
    if (pLine)
        *pLine = std::atoi(Report.c_str() + LinePos + 9);
    return Report.substr(FilePos + 4, LinePos - FilePos - 4);
}

// The source unit a report names: its file's name without folder and extension ("map" for
// ".../containers/map.h").
inline std::string ReportedSourceUnit(const std::string& Report)
{
    std::string File = ReportedSourceFile(Report);
    size_t Slash = File.find_last_of("/\\");
    File = Slash == std::string::npos ? File : File.substr(Slash + 1);
    return File.substr(0, File.find('.'));
}

// The text of the source line a captured report names, or "" when the report or the file cannot
// be read. Lets a test check that a report points at its check.
inline std::string ReportedSourceLine(const std::string& Report)
{
    int Line = 0;
    std::string File = ReportedSourceFile(Report, &Line);
    FILE* pFile = File.empty() ? nullptr : std::fopen(File.c_str(), "r");
    if (!pFile)
        return "";
    std::string Text;
    char Buffer[1024];
    for (int i = 1; std::fgets(Buffer, sizeof(Buffer), pFile); ++i)
    {
        if (i == Line)
        {
            Text = Buffer;
            break;
        }
    }
    std::fclose(pFile);
    return Text;
}
