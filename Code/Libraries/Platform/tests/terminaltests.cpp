// Tests of the terminal session on a pseudo-terminal: set-up, presenting, giving back on every way
// out, suspend and resume, kept reports and the assertion box. The game side runs in a child
// process whose standard input and output are the pseudo-terminal; the test reads what it sends.
#include "platformconsole.h"
#include "platformdebugoutput.h"
#include "platformmessagebox.h"
#include "ptytestterminal.h"
#include "terminal.h"
#include "terminalmodel.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace
{

const char kSetUp[] = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[?2004h\x1b[?1004h";
const char kGiveBack[] = "\x1b[?2026l\x1b[?1004l\x1b[?2004l\x1b[0m\x1b[H\x1b[2J\x1b[?7h\x1b[?25h\x1b[?1049l";

SCharInfo s_Frame[80 * 25];

// Presents a frame with one word at row 2, column 3.
bool Show(const char* pWord)
{
    for (SCharInfo& Cell : s_Frame)
        Cell = SCharInfo{' ', 0};
    for (int i = 0; pWord[i]; ++i)
        s_Frame[2 * 80 + 3 + i] = SCharInfo{uint16_t(pWord[i]), 0x0E};
    SSmallRect Region = {0, 0, 79, 24};
    return PlatformWriteConsoleOutput(PlatformGetStdConsoleOutput(), s_Frame, SCoord{80, 25}, SCoord{0, 0}, &Region);
}

// The game side of a test: opens the terminal, sets the screen up, sends a report text (kept
// while the screen is up) and presents the word.
bool OpenAndShow(const char* pWord, const char* pReport = nullptr)
{
    char Error[128];
    if (!TerminalOpen(Error, sizeof(Error)))
        return false;
    ConsoleHandle Console = PlatformGetStdConsoleOutput();
    SSmallRect Window = {0, 0, 79, 24};
    PlatformSetConsoleWindowInfo(Console, &Window);
    PlatformSetConsoleScreenBufferSize(Console, SCoord{80, 25});
    if (pReport)
        PlatformStandardOutput(pReport);
    return TerminalIsActive() && Show(pWord);
}

// Waits for one byte of input: the test's signal to go on.
void WaitForGo()
{
    char Byte;
    while (read(STDIN_FILENO, &Byte, 1) < 0 && errno == EINTR)
    {
    }
}

class PtyChild
{
public:
    ~PtyChild()
    {
        EndTestChild(m_Pid);
        CloseIfOpen(m_Master);
        CloseIfOpen(m_Slave);
    }

    bool Start(const std::function<int()>& Body)
    {
        struct winsize Size = {25, 80, 0, 0};
        if (openpty(&m_Master, &m_Slave, nullptr, nullptr, &Size) != 0)
            return false;
        tcgetattr(m_Slave, &m_Before);
        m_Pid = fork();
        if (m_Pid == 0)
        {
            // A process group of its own in the test's session, so that a stop signal stops it.
            setpgid(0, 0);
            dup2(m_Slave, STDIN_FILENO);
            dup2(m_Slave, STDOUT_FILENO);
            close(m_Master);
            close(m_Slave);
            _exit(Body());
        }
        return m_Pid > 0;
    }

    // Reads what the child sends until Text appears after the part already looked at.
    bool WaitFor(const std::string& Text, int TimeoutMs = 5000)
    {
        for (int Waited = 0; Waited < TimeoutMs; Waited += 10)
        {
            const size_t Found = m_Output.find(Text, m_Seen);
            if (Found != std::string::npos)
            {
                m_Seen = Found + Text.size();
                return true;
            }
            ReadAvailable(10);
        }
        return false;
    }

    void ReadAvailable(int TimeoutMs)
    {
        struct pollfd Poll = {m_Master, POLLIN, 0};
        if (poll(&Poll, 1, TimeoutMs) > 0)
        {
            char Bytes[4096];
            const ssize_t Count = read(m_Master, Bytes, sizeof(Bytes));
            if (Count > 0)
                m_Output.append(Bytes, size_t(Count));
        }
    }

    void Send(const std::string& Bytes) { ASSERT_EQ(write(m_Master, Bytes.data(), Bytes.size()), ssize_t(Bytes.size())); }

    int Finish()
    {
        int Status = 0;
        for (int Waited = 0; Waited < 5000; Waited += 10)
        {
            ReadAvailable(10);
            if (waitpid(m_Pid, &Status, WNOHANG) == m_Pid)
            {
                m_Pid = -1;
                ReadAvailable(50);
                return Status;
            }
        }
        ADD_FAILURE() << "the child did not end";
        return -1;
    }

    bool SettingsAsBefore() const
    {
        struct termios Now;
        tcgetattr(m_Slave, &Now);
        return Now.c_iflag == m_Before.c_iflag && Now.c_oflag == m_Before.c_oflag && Now.c_cflag == m_Before.c_cflag &&
               Now.c_lflag == m_Before.c_lflag && memcmp(Now.c_cc, m_Before.c_cc, sizeof(Now.c_cc)) == 0;
    }

    bool IsRaw() const
    {
        struct termios Now;
        tcgetattr(m_Slave, &Now);
        return !(Now.c_lflag & (ECHO | ICANON | ISIG)) && !(Now.c_oflag & OPOST);
    }

    int            m_Master = -1;
    int            m_Slave = -1;
    pid_t          m_Pid = -1;
    struct termios m_Before;
    std::string    m_Output;
    size_t         m_Seen = 0;
};

} // namespace

// A normal run: the screen is set up, the frame shows, and closing gives everything back, after
// which the reports kept meanwhile appear on the normal screen.
TEST(Terminal, SetsUpPresentsAndGivesBack)
{
    PtyChild Child;
    ASSERT_TRUE(Child.Start([] {
        if (!OpenAndShow("HELLO", "a kept report\n"))
            return 10;
        WaitForGo();
        TerminalClose();
        return 0;
    }));
    ASSERT_TRUE(Child.WaitFor(kSetUp));
    ASSERT_TRUE(Child.WaitFor("HELLO"));
    EXPECT_TRUE(Child.IsRaw());
    Child.ReadAvailable(100);
    EXPECT_EQ(Child.m_Output.find("a kept report"), std::string::npos);

    TerminalModel Model(80, 25);
    Model.Feed(Child.m_Output);
    EXPECT_EQ(Model.Row(2).substr(3, 5), "HELLO");
    EXPECT_EQ(Model.m_Unknown, 0);

    Child.Send("g");
    ASSERT_TRUE(Child.WaitFor(kGiveBack));
    ASSERT_TRUE(Child.WaitFor("a kept report\r\n"));
    const int Status = Child.Finish();
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status;
    EXPECT_TRUE(Child.SettingsAsBefore());
}

// Opening the terminal sets the screen up by itself; a window request afterwards only asks for
// that size, and closing asks for the size of before.
TEST(Terminal, OpenSetsUpTheScreenAndWindowRequestsOnlyAskForSize)
{
    PtyChild Child;
    ASSERT_TRUE(Child.Start([] {
        char Error[128];
        if (!TerminalOpen(Error, sizeof(Error)) || !TerminalIsActive())
            return 10;
        WaitForGo();
        SSmallRect Window = {0, 0, 99, 29};
        PlatformSetConsoleWindowInfo(PlatformGetStdConsoleOutput(), &Window);
        WaitForGo();
        TerminalClose();
        return 0;
    }));
    ASSERT_TRUE(Child.WaitFor(kSetUp));
    EXPECT_TRUE(Child.IsRaw());

    Child.Send("g");
    ASSERT_TRUE(Child.WaitFor("\x1b[8;30;100t"));
    Child.ReadAvailable(100);
    EXPECT_EQ(Child.m_Output.find(kSetUp, Child.m_Seen), std::string::npos) << "set up once only";

    Child.Send("g");
    ASSERT_TRUE(Child.WaitFor(kGiveBack));
    ASSERT_TRUE(Child.WaitFor("\x1b[8;25;80t"));
    const int Status = Child.Finish();
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status;
    EXPECT_TRUE(Child.SettingsAsBefore());
}

// Termination signals give the terminal back and end the process by the same signal.
TEST(Terminal, GivesBackOnTerminationSignals)
{
    for (int Signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGSEGV})
    {
        SCOPED_TRACE(strsignal(Signal));
        PtyChild Child;
        ASSERT_TRUE(Child.Start([] {
            if (!OpenAndShow("WAITING", "kept until the end\n"))
                return 10;
            for (;;)
                pause();
        }));
        ASSERT_TRUE(Child.WaitFor("WAITING"));
        kill(Child.m_Pid, Signal);
        EXPECT_TRUE(Child.WaitFor(kGiveBack));
        EXPECT_TRUE(Child.WaitFor("kept until the end\r\n"));
        const int Status = Child.Finish();
        EXPECT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == Signal) << Status;
        EXPECT_TRUE(Child.SettingsAsBefore());
    }
}

// Ctrl+Z gives the terminal back and stops; on resume the screen is set up again and the next
// present repaints everything.
TEST(Terminal, SuspendsAndResumes)
{
    PtyChild Child;
    ASSERT_TRUE(Child.Start([] {
        if (!OpenAndShow("BEFORE"))
            return 10;
        WaitForGo();
        Show("AFTER");
        WaitForGo();
        TerminalClose();
        return 0;
    }));
    ASSERT_TRUE(Child.WaitFor("BEFORE"));
    kill(Child.m_Pid, SIGTSTP);
    int Status = 0;
    ASSERT_EQ(waitpid(Child.m_Pid, &Status, WUNTRACED), Child.m_Pid);
    ASSERT_TRUE(WIFSTOPPED(Status));
    ASSERT_TRUE(Child.WaitFor(kGiveBack));
    EXPECT_TRUE(Child.SettingsAsBefore());

    kill(Child.m_Pid, SIGCONT);
    ASSERT_TRUE(Child.WaitFor(kSetUp));
    for (int i = 0; i < 100 && !Child.IsRaw(); ++i)
        usleep(10000);
    EXPECT_TRUE(Child.IsRaw());
    Child.Send("g");
    ASSERT_TRUE(Child.WaitFor("\x1b[2J"));
    ASSERT_TRUE(Child.WaitFor("AFTER"));

    TerminalModel Model(80, 25);
    Model.Feed(Child.m_Output.substr(Child.m_Output.rfind("\x1b[2J")));
    EXPECT_EQ(Model.Row(2).substr(3, 5), "AFTER");
    EXPECT_EQ(Model.Row(2).find("BEFORE"), std::string::npos);
    Child.Send("g");
    ASSERT_TRUE(Child.WaitFor(kGiveBack));
    Status = Child.Finish();
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status;
    EXPECT_TRUE(Child.SettingsAsBefore());
}

// A failed check's question is a box over the picture, answered by keys; the next present repaints.
TEST(Terminal, AsksInABoxOverThePicture)
{
    PtyChild Child;
    ASSERT_TRUE(Child.Start([] {
        if (!OpenAndShow("GAME"))
            return 10;
        const EMessageBoxResult Answer = PlatformMessageBox("Assertion failed: \"x\" ()\nin f in g.cpp at line 1\n",
                                                            "Assertion failed");
        Show("GAME");
        WaitForGo();
        TerminalClose();
        return 20 + int(Answer);
    }));
    ASSERT_TRUE(Child.WaitFor("GAME"));
    ASSERT_TRUE(Child.WaitFor("[ Ignore ]"));
    {
        TerminalModel Model(80, 25);
        Model.Feed(Child.m_Output);
        std::string Screen;
        for (int Row = 0; Row < 25; ++Row)
            Screen += Model.Row(Row) + "\n";
        EXPECT_NE(Screen.find("in f in g.cpp at line 1"), std::string::npos) << Screen;
        EXPECT_EQ(Model.Row(2).substr(3, 4), "GAME");
    }
    // Right moves to Retry; a released key and a paste do not answer.
    Child.Send("\x1b[C\x1b[105;1:3u\x1b[200~i\x1b[201~\r");
    ASSERT_TRUE(Child.WaitFor("\x1b[2J"));
    Child.Send("g");
    const int Status = Child.Finish();
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 20 + EMBR_Retry) << Status;
    EXPECT_TRUE(Child.SettingsAsBefore());
}

// A window resize repaints everything at the next present; a window too small gets the request.
TEST(Terminal, RepaintsAfterAResize)
{
    PtyChild Child;
    ASSERT_TRUE(Child.Start([] {
        if (!OpenAndShow("ONE"))
            return 10;
        WaitForGo();
        Show("TWO");
        WaitForGo();
        Show("THREE");
        WaitForGo();
        TerminalClose();
        return 0;
    }));
    ASSERT_TRUE(Child.WaitFor("ONE"));
    struct winsize Small = {20, 60, 0, 0};
    ioctl(Child.m_Master, TIOCSWINSZ, &Small);
    kill(Child.m_Pid, SIGWINCH);   // the pseudo-terminal is not the child's controlling terminal
    usleep(50000);
    Child.Send("g");
    ASSERT_TRUE(Child.WaitFor("Please make this window larger."));
    struct winsize Large = {25, 80, 0, 0};
    ioctl(Child.m_Master, TIOCSWINSZ, &Large);
    kill(Child.m_Pid, SIGWINCH);
    usleep(50000);
    Child.Send("g");
    ASSERT_TRUE(Child.WaitFor("\x1b[2J"));
    ASSERT_TRUE(Child.WaitFor("THREE"));
    Child.Send("g");
    const int Status = Child.Finish();
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status;
}

// A terminal that takes nothing in never blocks the game: presents go on (skipped while the last
// frame's bytes are pending), and once the terminal reads again the next present carries every
// change, so the screen ends up showing exactly the latest frame.
TEST(Terminal, NeverWaitsForASlowTerminal)
{
    int Done[2];
    ASSERT_EQ(pipe(Done), 0);
    PtyChild Child;
    ASSERT_TRUE(Child.Start([&Done] {
        if (!OpenAndShow("START"))
            return 10;
        for (int Frame = 0; Frame < 400; ++Frame)
        {
            for (int i = 0; i < 80 * 25; ++i)
                s_Frame[i] = SCharInfo{uint16_t('A' + (Frame + i) % 26), uint16_t(1 + (Frame + i / 80) % 15)};
            SSmallRect Region = {0, 0, 79, 24};
            PlatformWriteConsoleOutput(PlatformGetStdConsoleOutput(), s_Frame, SCoord{80, 25}, SCoord{0, 0}, &Region);
        }
        (void)write(Done[1], "d", 1);
        WaitForGo();
        Show("LAST");
        WaitForGo();
        TerminalClose();
        return 0;
    }));
    close(Done[1]);
    // Nothing is read from the terminal meanwhile.
    struct pollfd Poll = {Done[0], POLLIN, 0};
    EXPECT_EQ(poll(&Poll, 1, 10000), 1) << "the presents blocked on a terminal that took nothing";
    close(Done[0]);

    Child.ReadAvailable(100);
    Child.Send("g");
    ASSERT_TRUE(Child.WaitFor("LAST"));
    Child.ReadAvailable(200);
    TerminalModel Model(80, 25);
    Model.Feed(Child.m_Output);
    EXPECT_EQ(Model.m_Unknown, 0);
    EXPECT_EQ(Model.Row(2), "   LAST" + std::string(73, ' '));
    for (int Row = 0; Row < 25; ++Row)
    {
        if (Row != 2)
        {
            EXPECT_EQ(Model.Row(Row), std::string(80, ' ')) << Row;
        }
    }
    Child.Send("g");
    const int Status = Child.Finish();
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status;
}
