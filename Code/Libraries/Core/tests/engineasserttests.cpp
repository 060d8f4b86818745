// engineasserttests -- report format, ignore flags and box answers of failed checks.
#include "engineassert.h"
#include "reportcapture.h"

#include <cstring>
#include <string>

namespace
{

int g_CheckLine = 0;

void CheckPositive(int Value) { g_CheckLine = __LINE__; ASSERTDESC(Value > 0, "Value must be positive"); }

int g_Evaluations = 0;
bool CountedFalse()
{
    ++g_Evaluations;
    return false;
}
void CheckCounted() { ASSERT(CountedFalse()); }

template <typename T>
struct Holder
{
    static void Check(bool Condition) { ASSERT(Condition); }
};
struct SFirst {};
struct SSecond {};

} // namespace

// A failed check prints the two-line report to both outputs and shows it in the box.
TEST(EngineAssert, ReportFormat)
{
    ReportCapture Capture;
    CheckPositive(-1);
    std::string Expected = ExpectedReport("Value > 0", "Value must be positive",
                                          "{anonymous}::CheckPositive", __FILE__, g_CheckLine);
    EXPECT_EQ(Capture.s_Standard, Expected);
    EXPECT_EQ(Capture.s_Debug, Expected);
    ASSERT_EQ(Capture.Boxes(), 1u);
    EXPECT_EQ(Capture.s_BoxCaptions[0], "Assertion failed");
    EXPECT_EQ(Capture.s_BoxTexts[0],
              Expected + "\nAbort to debug\nRetry to continue\nIgnore to continue and disable this assert");
    // The text is out before the box opens.
    EXPECT_EQ(Capture.s_StandardAtBox[0], Expected);
}

// A passing check prints nothing.
TEST(EngineAssert, PassingCheckIsSilent)
{
    ReportCapture Capture;
    CheckPositive(5);
    EXPECT_TRUE(Capture.s_Standard.empty());
    EXPECT_EQ(Capture.Boxes(), 0u);
}

// Retry and Abort leave the site armed; Ignore silences it without evaluating the condition again.
TEST(EngineAssert, AnswersAndIgnore)
{
    ReportCapture Capture;
    g_Evaluations = 0;
    Capture.s_Answer = EMBR_Retry;
    CheckCounted();
    Capture.s_Answer = EMBR_Abort;
    CheckCounted();
    EXPECT_EQ(Capture.Boxes(), 2u);
    Capture.s_Answer = EMBR_Ignore;
    CheckCounted();
    EXPECT_EQ(Capture.Boxes(), 3u);
    EXPECT_EQ(g_Evaluations, 3);

    Capture.Reset();
    CheckCounted();
    EXPECT_EQ(g_Evaluations, 3);
    EXPECT_EQ(Capture.Boxes(), 0u);
    EXPECT_TRUE(Capture.s_Standard.empty());
}

// Each template instance has its own ignore flag.
TEST(EngineAssert, IgnorePerTemplateInstance)
{
    ReportCapture Capture;
    Holder<SFirst>::Check(false);
    ASSERT_EQ(Capture.Boxes(), 1u);
    EXPECT_NE(Capture.s_Standard.find("in {anonymous}::Holder<{anonymous}::SFirst>::Check in"), std::string::npos)
        << Capture.s_Standard;
    Holder<SFirst>::Check(false);
    EXPECT_EQ(Capture.Boxes(), 1u);
    Holder<SSecond>::Check(false);
    EXPECT_EQ(Capture.Boxes(), 2u);
}

// ResetIgnoredChecks arms again a site silenced by Ignore and a flag a caller of ReportFailedCheck
// keeps itself; the condition is evaluated again from then on.
TEST(EngineAssert, ResetArmsIgnoredSitesAgain)
{
    ReportCapture Capture;
    ASSERT_TRUE(ResetIgnoredChecks());
    g_Evaluations = 0;
    static bool s_CallerFlag = false;
    CheckCounted();
    ReportFailedCheck("Caller", "", "void F()", "file.cpp", 1, &s_CallerFlag);
    CheckCounted();
    EXPECT_TRUE(s_CallerFlag);
    EXPECT_EQ(Capture.Boxes(), 2u);
    EXPECT_EQ(g_Evaluations, 1);

    EXPECT_TRUE(ResetIgnoredChecks());
    EXPECT_FALSE(s_CallerFlag);
    CheckCounted();
    EXPECT_EQ(Capture.Boxes(), 3u);
    EXPECT_EQ(g_Evaluations, 2);
}

// More sites silenced than the reset can remember: it says so and arms the ones it remembered; the
// reset after that is whole again.
TEST(EngineAssert, ResetSaysWhenSitesStaySilenced)
{
    ReportCapture Capture;
    ASSERT_TRUE(ResetIgnoredChecks());
    static bool s_Flags[2000];
    for (bool& Flag : s_Flags)
        ReportFailedCheck("Many", "", "void F()", "file.cpp", 1, &Flag);
    EXPECT_FALSE(ResetIgnoredChecks());
    EXPECT_FALSE(s_Flags[0]);
    EXPECT_TRUE(s_Flags[1999]);
    ReportFailedCheck("Many", "", "void F()", "file.cpp", 1, &s_Flags[0]);
    EXPECT_TRUE(ResetIgnoredChecks());
    EXPECT_FALSE(s_Flags[0]);
}

// ReportAssertion returns true for Abort only and sets the flag for Ignore only.
TEST(EngineAssert, ReportAssertionResults)
{
    ReportCapture Capture;
    struct SCase { EMessageBoxResult m_Answer; bool m_Result; bool m_Ignored; };
    const SCase Cases[] = {{EMBR_Abort, true, false}, {EMBR_Retry, false, false}, {EMBR_Ignore, false, true}};
    for (const SCase& Case : Cases)
    {
        Capture.s_Answer = Case.m_Answer;
        bool Ignore = false;
        EXPECT_EQ(ReportAssertion("message\n", &Ignore), Case.m_Result);
        EXPECT_EQ(Ignore, Case.m_Ignored);
    }
}

// A report carries percent signs literally, and an overlong one is cut with its last line ended.
TEST(EngineAssert, MessagesAreTextNotFormats)
{
    ReportCapture Capture;
    ReportFailedCheck("Ratio < 100%d%s", "50% off", "void F()", "dir%n/file.cpp", 7, nullptr);
    EXPECT_EQ(Capture.s_Standard, ExpectedReport("Ratio < 100%d%s", "50% off", "F", "dir%n/file.cpp", 7));

    Capture.Reset();
    std::string Long(3000, 'x');
    ReportFailedCheck(Long.c_str(), "", "void F()", "file.cpp", 1, nullptr);
    EXPECT_EQ(Capture.s_Standard.size(), 1023u);
    EXPECT_EQ(Capture.s_Standard.back(), '\n');
    ASSERT_EQ(Capture.Boxes(), 1u);
    EXPECT_EQ(Capture.s_BoxTexts[0].size(), 1023u);
}

// Signatures as gcc and clang spell them turn into qualified names with template arguments.
TEST(EngineAssert, FunctionNames)
{
    struct SCase { const char* m_Signature; const char* m_Name; };
    const SCase Cases[] = {
        {"T& Array<T>::operator[](unsigned int) [with T = SEntity]", "Array<SEntity>::operator[]"},
        {"T &Array<SEntity>::operator[](unsigned int) [T = SEntity]", "Array<SEntity>::operator[]"},
        {"bool Keyboard::IsHigh(unsigned int)", "Keyboard::IsHigh"},
        {"virtual bool Keyboard::IsHigh(unsigned int)", "Keyboard::IsHigh"},
        {"static PrintManager* PrintManager::GetInstance()", "PrintManager::GetInstance"},
        {"Keyboard::Keyboard()", "Keyboard::Keyboard"},
        {"void* operator new(std::size_t)", "operator new"},
        {"void* operator new [](std::size_t)", "operator new[]"},
        {"void operator delete [](void*)", "operator delete[]"},
        {"const K& Map<K, V>::Iterator::GetKey() const [with K = HashedString; V = ConfigVar]",
         "Map<HashedString, ConfigVar>::Iterator::GetKey"},
        {"Map<K, V>::Iterator& Map<K, V>::Iterator::operator++() [with K = unsigned int; V = Map<int, int>]",
         "Map<unsigned int, Map<int, int>>::Iterator::operator++"},
        {"bool Foo<T>::operator<(const Foo<T>&) const [with T = int]", "Foo<int>::operator<"},
        {"void Foo<T>::operator()() [with T = char]", "Foo<char>::operator()"},
        {"Foo::operator bool() const", "Foo::operator bool"},
        {"void {anonymous}::Helper(int)", "{anonymous}::Helper"},
        {"void (anonymous namespace)::Helper(int)", "(anonymous namespace)::Helper"},
        {"void T::Run() [with U = int]", "T::Run"},
        {"int main()", "main"},
        {"", ""},
    };
    for (const SCase& Case : Cases)
    {
        char Name[256];
        FormatFunctionName(Case.m_Signature, Name, sizeof(Name));
        EXPECT_STREQ(Name, Case.m_Name) << Case.m_Signature;
    }
}

// The name is cut to the buffer, never past it.
TEST(EngineAssert, FunctionNameIsBounded)
{
    char Name[8];
    memset(Name, '#', sizeof(Name));
    EXPECT_EQ(FormatFunctionName("void Namespace::LongFunctionName()", Name, 6), 5u);
    EXPECT_STREQ(Name, "Names");
    EXPECT_EQ(Name[6], '#');
}
