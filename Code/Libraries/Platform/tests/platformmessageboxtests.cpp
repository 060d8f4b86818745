// platformmessageboxtests -- who answers the Abort / Retry / Ignore question: a handler, a person
// at the terminal, or the environment.
#include "platformmessagebox.h"
#include "ptytestterminal.h"
#include "scopedvariable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

const char* g_SeenText = nullptr;
EMessageBoxResult AnswerAbort(const char* pText, const char*)
{
    g_SeenText = pText;
    return EMBR_Abort;
}

} // namespace

// The environment names the answer; anything else, or nothing, means Ignore.
TEST(PlatformMessageBox, DefaultAnswer)
{
    struct SCase { const char* m_Value; EMessageBoxResult m_Answer; };
    const SCase Cases[] = {
        {"abort", EMBR_Abort}, {"RETRY", EMBR_Retry}, {"ignore", EMBR_Ignore},
        {"maybe", EMBR_Ignore}, {"aborted", EMBR_Ignore}, {"", EMBR_Ignore}, {nullptr, EMBR_Ignore},
    };
    for (const SCase& Case : Cases)
    {
        ScopedVariable Variable("QUARNIX_ASSERT_ANSWER", Case.m_Value);
        EXPECT_EQ(PlatformDefaultAnswer(), Case.m_Answer) << (Case.m_Value ? Case.m_Value : "unset");
    }
}

// An installed handler answers and sees the text; removing it restores the default.
TEST(PlatformMessageBox, Handler)
{
    MessageBoxHandler Previous = SetMessageBoxHandler(&AnswerAbort);
    EXPECT_EQ(PlatformMessageBox("report", "Assertion failed"), EMBR_Abort);
    EXPECT_STREQ(g_SeenText, "report");
    EXPECT_EQ(SetMessageBoxHandler(Previous), &AnswerAbort);
}

// At a terminal the question is asked there: the text, the three choices, and answers read until
// one names a choice.
TEST(PlatformMessageBox, AsksAtTheTerminal)
{
    PtyTestTerminal Terminal;
    ASSERT_TRUE(Terminal.StartFunction([] {
        SetMessageBoxHandler(nullptr);
        ScopedVariable Variable("QUARNIX_ASSERT_ANSWER", nullptr);
        EMessageBoxResult First = PlatformMessageBox("Assertion failed: \"x\" ()\n", "Assertion failed");
        EMessageBoxResult Second = PlatformMessageBox("again", "Assertion failed");
        return First == EMBR_Retry && Second == EMBR_Ignore ? 0 : 1;
    }));
    ASSERT_TRUE(Terminal.ReadUntil("Assertion failed: \"x\" ()"));
    ASSERT_TRUE(Terminal.ReadUntil("[A]bort, [R]etry or [I]gnore? "));
    Terminal.Send("x\n");
    ASSERT_TRUE(Terminal.ReadUntil("[A]bort, [R]etry or [I]gnore? "));
    Terminal.Send("r\n");
    ASSERT_TRUE(Terminal.ReadUntil("again"));
    ASSERT_TRUE(Terminal.ReadUntil("? "));
    Terminal.Send("  I\n");
    int Status = Terminal.WaitForExit();
    ASSERT_TRUE(WIFEXITED(Status));
    EXPECT_EQ(WEXITSTATUS(Status), 0);
}

// When the terminal closes before an answer, the default answer (Ignore) is taken.
TEST(PlatformMessageBox, TerminalGoneFallsBackToDefault)
{
    PtyTestTerminal Terminal;
    ASSERT_TRUE(Terminal.StartFunction([] {
        SetMessageBoxHandler(nullptr);
        ScopedVariable Variable("QUARNIX_ASSERT_ANSWER", nullptr);
        return PlatformMessageBox("question", "Assertion failed") == EMBR_Ignore ? 0 : 1;
    }));
    ASSERT_TRUE(Terminal.ReadUntil("? "));
    Terminal.Send(std::string(1, '\x04'));
    int Status = Terminal.WaitForExit();
    ASSERT_TRUE(WIFEXITED(Status));
    EXPECT_EQ(WEXITSTATUS(Status), 0);
}

// An answer named in the environment is taken at once, even at a terminal: a test suite started
// from a terminal never stops to ask.
TEST(PlatformMessageBox, EnvironmentAnswersBeforeTheTerminal)
{
    PtyTestTerminal Terminal;
    ASSERT_TRUE(Terminal.StartFunction([] {
        SetMessageBoxHandler(nullptr);
        ScopedVariable Variable("QUARNIX_ASSERT_ANSWER", "retry");
        return PlatformMessageBox("question", "Assertion failed") == EMBR_Retry ? 0 : 1;
    }));
    int Status = Terminal.WaitForExit();
    ASSERT_TRUE(WIFEXITED(Status));
    EXPECT_EQ(WEXITSTATUS(Status), 0);
}
