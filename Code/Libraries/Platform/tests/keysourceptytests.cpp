// keysourceptytests -- the key source in a child process on a real pseudo-terminal in raw mode,
// driven by a test terminal that answers (or ignores) the start-up queries and types keys.
#include "keyinputmap.h"
#include "keyinputprotocol.h"
#include "keysource.h"
#include "ptytestterminal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <termios.h>

namespace
{

const char kEnterScreen[] = "\x1b[?1049h";
const char kLeaveScreen[] = "\x1b[?1049l";

void WriteText(const char* pText)
{
    ssize_t Ignored = write(STDOUT_FILENO, pText, strlen(pText));
    (void)Ignored;
}

// A key source that sends its bytes to standard output, as the back-end's goes to the terminal.
class OutputKeySource : public KeySource
{
public:
    using KeySource::KeySource;

protected:
    void Send(const char* pBytes, unsigned Length) override
    {
        ssize_t Ignored = write(STDOUT_FILENO, pBytes, Length);
        (void)Ignored;
    }
};

// The child: a minimal game loop that reports key changes as "<W1>" / "<W0>" (W), "<C1>" / "<C0>"
// (Control) and ends on Escape, restoring the terminal as the back-end does.
int RunKeyReporter()
{
    termios Saved;
    tcgetattr(STDIN_FILENO, &Saved);
    termios Raw = Saved;
    cfmakeraw(&Raw);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &Raw);

    OutputKeySource Keys(STDIN_FILENO, SKeyInputSettings());
    Keys.StartDetection();
    WriteText(Keys.WaitForDetection() ? "<protocol>" : "<legacy>");
    WriteText(kEnterScreen);
    Keys.OnScreenEntered();

    bool WasW = false;
    bool WasControl = false;
    for (int Frame = 0; Frame < 10000; ++Frame)   // 20 s at most
    {
        Keys.Poll();
        const bool IsW = Keys.IsKeyDown('W');
        const bool IsControl = Keys.IsKeyDown(EVK_Control);
        if (IsW != WasW)
            WriteText(IsW ? "<W1>" : "<W0>");
        if (IsControl != WasControl)
            WriteText(IsControl ? "<C1>" : "<C0>");
        WasW = IsW;
        WasControl = IsControl;
        if (Keys.IsKeyDown(EVK_Escape))
            break;
        usleep(2000);
    }

    Keys.OnScreenLeaving();
    WriteText(kLeaveScreen);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &Saved);
    return 0;
}

const std::string kQuery = kKeyProtocolQuery;
const std::string kPushAndCheck = std::string(kKeyProtocolPush) + kKeyProtocolCheck;
const std::string kRestore = std::string(kKeyProtocolPop) + kLeaveScreen;

} // namespace

// A terminal with the keyboard protocol: detection, push, exact press and release, Control alone,
// then Escape ends the loop with the flags popped before the main screen returns.
TEST(KeySourcePty, SupportingTerminal)
{
    PtyTestTerminal Terminal;
    ASSERT_TRUE(Terminal.StartFunction(RunKeyReporter));
    ASSERT_TRUE(Terminal.ReadUntil(kQuery));
    Terminal.Send("\x1b[?0u\x1b[?62;22c");
    ASSERT_TRUE(Terminal.ReadUntil("<protocol>"));
    ASSERT_TRUE(Terminal.ReadUntil(kPushAndCheck));
    Terminal.Send("\x1b[?11u");

    Terminal.Send("\x1b[119u");
    EXPECT_TRUE(Terminal.ReadUntil("<W1>"));
    Terminal.Send("\x1b[119;1:2u\x1b[119;1:2u");
    Terminal.Send("\x1b[119;1:3u");
    EXPECT_TRUE(Terminal.ReadUntil("<W0>"));

    Terminal.Send("\x1b[57442;5u");
    EXPECT_TRUE(Terminal.ReadUntil("<C1>"));
    Terminal.Send("\x1b[57442;1:3u");
    EXPECT_TRUE(Terminal.ReadUntil("<C0>"));

    Terminal.Send("\x1b[27u");
    EXPECT_TRUE(Terminal.ReadUntil(kRestore));
    const int Status = Terminal.WaitForExit();
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status;
}

// A terminal that answers only the device attributes: no push, W held by its byte and then let go
// by the hold rule while the loop keeps polling, a lone Escape byte ends it, nothing to pop.
TEST(KeySourcePty, TerminalWithoutProtocol)
{
    PtyTestTerminal Terminal;
    ASSERT_TRUE(Terminal.StartFunction(RunKeyReporter));
    ASSERT_TRUE(Terminal.ReadUntil(kQuery));
    Terminal.Send("\x1b[?62;22c");
    ASSERT_TRUE(Terminal.ReadUntil("<legacy>"));

    Terminal.Send("w");
    EXPECT_TRUE(Terminal.ReadUntil("<W1>"));
    EXPECT_TRUE(Terminal.ReadUntil("<W0>"));

    Terminal.Send("\x1b");
    EXPECT_TRUE(Terminal.ReadUntil(kLeaveScreen));
    EXPECT_EQ(Terminal.GetOutput().find(kKeyProtocolPush), std::string::npos);
    EXPECT_EQ(Terminal.GetOutput().find(kKeyProtocolPop), std::string::npos);
    const int Status = Terminal.WaitForExit();
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status;
}

// A terminal that answers nothing: the start-up wait ends by itself.
TEST(KeySourcePty, SilentTerminal)
{
    PtyTestTerminal Terminal;
    ASSERT_TRUE(Terminal.StartFunction(RunKeyReporter));
    ASSERT_TRUE(Terminal.ReadUntil(kQuery));
    EXPECT_TRUE(Terminal.ReadUntil("<legacy>"));
    Terminal.Send("\x1b");
    EXPECT_TRUE(Terminal.ReadUntil(kLeaveScreen));
    EXPECT_NE(Terminal.WaitForExit(), -1);
}

// Ctrl+C in raw mode, under the protocol and as the legacy byte: the process gets SIGINT.
TEST(KeySourcePty, CtrlCRaisesSigint)
{
    struct SCtrlCCase
    {
        const char* m_Name;
        const char* m_Answer;
        const char* m_CtrlC;
    };
    const SCtrlCCase Cases[] = {
        {"protocol", "\x1b[?0u\x1b[?62;22c", "\x1b[99;5u"},
        {"legacy byte", "\x1b[?62;22c", "\x03"},
    };
    for (const SCtrlCCase& Case : Cases)
    {
        PtyTestTerminal Terminal;
        ASSERT_TRUE(Terminal.StartFunction(RunKeyReporter));
        ASSERT_TRUE(Terminal.ReadUntil(kQuery));
        Terminal.Send(Case.m_Answer);
        ASSERT_TRUE(Terminal.ReadUntil(kEnterScreen)) << Case.m_Name;
        Terminal.Send(Case.m_CtrlC);
        const int Status = Terminal.WaitForExit();
        EXPECT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGINT) << Case.m_Name << " status " << Status;
    }
}
