// filetests -- path comparison of data files.
#include "file.h"
#include "reportcapture.h"
#include "streamtestsupport.h"

#include <string>

// Case and slash direction are ignored, and the shorter text decides where comparison stops.
TEST(File, Compare)
{
    struct SCase
    {
        const char* m_Iter1;
        const char* m_Iter2;
        bool        m_Result;
    };
    const SCase Cases[] = {
        {"Sounds\\Boss.WAV", "sounds/boss.wav", true},
        {"sounds/boss.wav", "Sounds\\Boss.WAV", true},
        {"boss.wav", "boss.wax", false},
        {"boss.wav", "boss.wav2", true},
        {"boss.wav2", "boss.wav", true},
        {"boss.wav", "", true},
        {"", "boss.wav", true},
        {"", "", true},
        {"a/b", "a\\b", true},
        {"a/b", "a.b", false},
        {"[", "{", false},           // only letters fold: '[' + 32 is '{'
        {"@", "`", false},
        {"\xC9", "\xE9", false},     // bytes beyond ASCII are not letters
        {"\xE9t\xE9", "\xE9T\xE9", true},
    };
    for (const SCase& Case : Cases)
        EXPECT_EQ(File::Compare(Case.m_Iter1, Case.m_Iter2), Case.m_Result)
            << '"' << Case.m_Iter1 << "\" against \"" << Case.m_Iter2 << '"';
}

// A null text is reported and matches nothing.
TEST(File, CompareNull)
{
    ReportCapture Capture;
    Capture.s_Answer = EMBR_Retry;
    const std::string Source = CoreSourcePath("file.cpp");

    EXPECT_FALSE(File::Compare(nullptr, "a"));
    EXPECT_EQ(Capture.s_Standard, ExpectedReport("Iter1", "", "File::Compare", Source.c_str(), SourceLineOf("file.cpp", "ASSERT(Iter1);")));
    Capture.Reset();
    EXPECT_FALSE(File::Compare("a", nullptr));
    EXPECT_EQ(Capture.s_Standard, ExpectedReport("Iter2", "", "File::Compare", Source.c_str(), SourceLineOf("file.cpp", "ASSERT(Iter2);")));
}
