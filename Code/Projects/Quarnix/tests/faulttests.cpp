// faulttests -- the built program under faults, end to end: sound files missing, cut short, empty,
// not sound at all or a directory; no sound device; a window too small from the start; input that
// is not a terminal; termination signals in the middle of a game; and the assertion box answered
// with each of its three choices; a stop and resume and a question answered late, which are pauses
// and no frame's step. Headless runs check that a fault changes nothing of the game;
// runs in tmux check what a player sees and that the shell's terminal settings come back intact.
#include <gtest/gtest.h>

#include "programtest.h"
#include "ptytestterminal.h"
#include "testxserver.h"
#include "tmuxserver.h"
#include "replayfile.h"

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

// Flies, turns and fires: the wave, spawn, ship and shot sounds all play within the run.
const char kKeys[] =
    "1 W down\n"
    "20 SPACE down\n21 SPACE up\n"
    "60 Q down\n100 Q up\n"
    "110 SPACE down\n111 SPACE up\n"
    "200 SPACE down\n201 SPACE up\n"
    "300 E down\n340 E up\n"
    "400 SPACE down\n401 SPACE up\n";

class FaultTest : public ProgramTest
{
protected:
    FaultTest() : ProgramTest("fault") {}

    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        WriteFile(PathOf("keys.txt"), kKeys);
    }

    // Runs the program headless in Directory with the given check answer; its exit status, with
    // what it printed on standard output in m_Printed (the debugger's copy of each report goes to
    // standard error, kept apart). Directory is also the one data folder, so the sounds the build
    // left beside the program are out of the game's sight.
    int RunHeadless(const std::string& Directory, const std::string& Answer, const std::string& Arguments)
    {
        const std::string Command = "cd '" + Directory + "' && QUARNIX_DATA_DIR='" + Directory +
                                    "' QUARNIX_ASSERT_ANSWER=" + Answer + " '" + m_Program +
                                    "' --headless --seed 77 --frames 600 --keys '" + PathOf("keys.txt") + "' " +
                                    Arguments + " > '" + PathOf("printed.txt") + "' 2> '" + PathOf("errors.txt") + "'";
        const int Status = std::system(Command.c_str());
        m_Printed = ReadFile(PathOf("printed.txt"));
        const std::string Errors = ReadFile(PathOf("errors.txt"));
        EXPECT_EQ(Errors.find("ERROR"), std::string::npos) << Errors;
        EXPECT_EQ(Errors.find("runtime error"), std::string::npos) << Errors;
        return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    }

    // The state of the game played with every sound file sound.
    std::string PlayWithGoodSounds()
    {
        EXPECT_EQ(RunHeadless(MakeSoundDirectory("good"), "ignore", "--state '" + PathOf("good.json") + "'"), 0)
            << m_Printed;
        EXPECT_EQ(m_Printed.find("Assertion failed"), std::string::npos) << m_Printed;
        return ReadFile(PathOf("good.json"));
    }

    std::string m_Printed;
};

} // namespace

// With none of the nine sound files the game plays on, silent and exactly as it would with them.
// Each missing file is reported once, however often its sound plays; the check in the report is
// answered by the setting: Ignore silences the check after its first report, Retry and Abort let
// it report every missing file.
TEST_F(FaultTest, AllSoundFilesMissing)
{
    const std::string Good = PlayWithGoodSounds();
    mkdir(PathOf("empty").c_str(), 0755);
    const char* const Answers[] = {"ignore", "retry", "abort"};
    for (const char* pAnswer : Answers)
    {
        ASSERT_EQ(RunHeadless(PathOf("empty"), pAnswer, "--state '" + PathOf("missing.json") + "'"), 0)
            << pAnswer << "\n" << m_Printed;
        EXPECT_EQ(ReadFile(PathOf("missing.json")), Good) << pAnswer;

        size_t Missing = 0;
        for (const std::string& File : SoundFiles())
        {
            const size_t Reports = CountOf(m_Printed, "Couldn't open file: " + File + "\n");
            EXPECT_LE(Reports, 1u) << pAnswer << ": " << File << " reported again\n" << m_Printed;
            Missing += Reports;
        }
        EXPECT_GE(Missing, 4u) << pAnswer << "\n" << m_Printed;
        const size_t Checks = CountOf(m_Printed, "Assertion failed: \"m_TheFile\" ()\n");
        EXPECT_EQ(Checks, std::string(pAnswer) == "ignore" ? 1u : Missing) << pAnswer << "\n" << m_Printed;
    }
}

// A sound file cut short, empty, not a sound at all, or a directory in its place: the game plays on
// without a report and exactly as it would with the real file (the shot sound plays on every
// Space).
TEST_F(FaultTest, DamagedSoundFile)
{
    const std::string Good = PlayWithGoodSounds();
    const std::string Shot = ReadFile(m_ProgramDirectory + "/shot.wav");
    struct SCase
    {
        const char* m_Name;
        std::string m_Bytes;   // the file's bytes; a directory when m_Directory
        bool        m_Directory;
    };
    const SCase Cases[] = {
        {"truncated in the header", Shot.substr(0, 30), false},
        {"truncated in the samples", Shot.substr(0, Shot.size() / 3), false},
        {"empty", "", false},
        {"not a sound", "this is not a sound file\n", false},
        {"a directory", "", true},
    };
    int Index = 0;
    for (const SCase& Case : Cases)
    {
        const std::string Directory = MakeSoundDirectory("case" + std::to_string(Index++));
        const std::string File = Directory + "/shot.wav";
        unlink(File.c_str());
        if (Case.m_Directory)
            mkdir(File.c_str(), 0755);
        else
            WriteFile(File, Case.m_Bytes);
        ASSERT_EQ(RunHeadless(Directory, "retry", "--state '" + PathOf("damaged.json") + "'"), 0)
            << Case.m_Name << "\n" << m_Printed;
        EXPECT_EQ(ReadFile(PathOf("damaged.json")), Good) << Case.m_Name;
        EXPECT_EQ(m_Printed.find("Assertion failed"), std::string::npos) << Case.m_Name << "\n" << m_Printed;
    }
}

// Without a terminal the program refuses to start, says why, and changes nothing.
TEST_F(FaultTest, InputThatIsNotATerminal)
{
    const std::string Command = "'" + m_Program + "' --frames 10 < /dev/null > '" + PathOf("printed.txt") + "' 2>&1";
    const int Status = std::system(Command.c_str());
    ASSERT_TRUE(WIFEXITED(Status));
    EXPECT_EQ(WEXITSTATUS(Status), 1);
    EXPECT_NE(ReadFile(PathOf("printed.txt")).find("must be a terminal (or use --headless)"), std::string::npos)
        << ReadFile(PathOf("printed.txt"));
}

namespace
{

// The program in a tmux pane, started by a script that reads the terminal settings before and
// after it, keeps its exit status and its process id, then waits.
class TerminalFaultTest : public FaultTest
{
protected:
    TerminalFaultTest() : m_Tmux("fault") {}

    void SetUp() override
    {
        if (!TmuxServer::IsInstalled())
            GTEST_SKIP() << "tmux is not installed";
        FaultTest::SetUp();
    }

    void TearDown() override
    {
        m_Tmux.Kill();
        FaultTest::TearDown();
    }

    void Start(const std::string& Directory, const std::string& Environment, const std::string& Redirection,
               int Width = 80, int Height = 25, const std::string& Arguments = "")
    {
        const std::string Script = PathOf("run.sh");
        std::ofstream(Script) << "cd '" << Directory << "'\n"
                              << "stty -g > '" << PathOf("before") << "'\n"
                              << "sh -c '" << m_Limits << "echo $$ > \"" << PathOf("pid") << "\"; exec env " << Environment << " \""
                              << m_Program << "\" --seed 1 " << Arguments << "' " << Redirection << "\n"
                              << "echo $? > '" << PathOf("status") << "'\n"
                              << "stty -g > '" << PathOf("after") << "'\n"
                              << "sleep 60\n";
        ASSERT_TRUE(m_Tmux.Start("sh '" + Script + "'", Width, Height));
    }

    std::string Capture() { return m_Tmux.Capture(); }

    bool WaitFor(const std::string& Text, int Milliseconds = 30000)
    {
        for (int Waited = 0; Waited < Milliseconds; Waited += 100)
        {
            if (Capture().find(Text) != std::string::npos)
                return true;
            usleep(100000);
        }
        return false;
    }

    bool WaitForFile(const std::string& Name)
    {
        for (int Waited = 0; Waited < 20000; Waited += 100)
        {
            if (!ReadFile(PathOf(Name)).empty())
                return true;
            usleep(100000);
        }
        return false;
    }

    void SendKeys(const std::string& Keys) { ASSERT_TRUE(m_Tmux.SendKeys(Keys)); }

    // The program has ended with Status and the shell's terminal settings are as before it.
    void ExpectEndedCleanly(int Status)
    {
        ASSERT_TRUE(WaitForFile("after")) << Capture();
        EXPECT_EQ(ReadFile(PathOf("status")), std::to_string(Status) + "\n");
        EXPECT_EQ(ReadFile(PathOf("after")), ReadFile(PathOf("before")));
        EXPECT_EQ(Capture().find("Press Esc to end"), std::string::npos) << "the game's screen stayed:\n" << Capture();
    }

    TmuxServer  m_Tmux;
    std::string m_Limits;   // shell commands that set the game's limits ("ulimit -f 4; "), empty for none
};

} // namespace

// SIGTERM, SIGINT and SIGHUP in the middle of a game end it by that signal, with the terminal
// given back: the shell's settings as they were and the game's screen gone.
TEST_F(TerminalFaultTest, TerminationSignalsGiveTheTerminalBack)
{
    const int Signals[] = {SIGTERM, SIGINT, SIGHUP};
    for (int Signal : Signals)
    {
        std::system(("rm -f '" + PathOf("after") + "' '" + PathOf("status") + "' '" + PathOf("pid") + "'").c_str());
        Start(m_ProgramDirectory, "", "");
        ASSERT_TRUE(WaitFor("Press Esc to end.")) << Capture();
        usleep(300000);
        const pid_t Game = pid_t(atoi(ReadFile(PathOf("pid")).c_str()));
        ASSERT_GT(Game, 0);
        ASSERT_EQ(kill(Game, Signal), 0);
        ExpectEndedCleanly(128 + Signal);
    }
}

// Every other signal whose default action ends the process ends a game the same way; SIGPIPE and
// SIGXFSZ are ignored, so that the game plays on and Escape ends it with 0.
TEST_F(TerminalFaultTest, EverySignalThatEndsTheProcessGivesTheTerminalBack)
{
    const int Ending[] = {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,
                          SIGSTKFLT, SIGXCPU, SIGSYS, SIGTRAP, SIGRTMIN, SIGRTMAX};
    const int Ignored[] = {SIGPIPE, SIGXFSZ};
    std::vector<std::pair<int, int>> Cases;   // the signal and the status it ends the game with
    for (int Signal : Ending)
        Cases.push_back({Signal, 128 + Signal});
    for (int Signal : Ignored)
        Cases.push_back({Signal, 0});
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(strsignal(Case.first));
        std::system(("rm -f '" + PathOf("after") + "' '" + PathOf("status") + "' '" + PathOf("pid") + "'").c_str());
        Start(m_ProgramDirectory, "ALSOFT_DRIVERS=none-such", "");
        ASSERT_TRUE(WaitFor("Press Esc to end.")) << Capture();
        const pid_t Game = pid_t(atoi(ReadFile(PathOf("pid")).c_str()));
        ASSERT_GT(Game, 0);
        ASSERT_EQ(kill(Game, Case.first), 0);
        if (Case.second == 0)
        {
            usleep(300000);
            EXPECT_NE(Capture().find("Press Esc to end."), std::string::npos) << Capture();
            SendKeys("Escape");
        }
        ExpectEndedCleanly(Case.second);
    }
}

// A terminal that is not the game's controlling terminal sends no SIGHUP when it goes away: the
// game sees it hang up (EIO on its writes and reads) and ends as SIGHUP would end it.
TEST_F(FaultTest, TerminalThatHangsUpWithoutASignal)
{
    PtyTestTerminal Terminal;
    Terminal.StartWithoutControllingTerminal();
    ASSERT_TRUE(Terminal.StartProgram({m_Program, "--seed", "1"}, {"ALSOFT_DRIVERS=none-such"}, m_ProgramDirectory));
    ASSERT_TRUE(Terminal.ReadUntil("Press Esc to end.")) << Terminal.GetOutput();
    Terminal.HangUp();
    const int Status = Terminal.WaitForExit(5000);
    ASSERT_NE(Status, -1) << "the game outlived its terminal";
    EXPECT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGHUP) << Status;
}

// A window too small from the very start asks to be made larger; at 80 x 25 the game appears.
TEST_F(TerminalFaultTest, WindowTooSmallFromTheStart)
{
    Start(m_ProgramDirectory, "", "", 50, 15);
    ASSERT_TRUE(WaitFor("this window has 50 x 15.")) << Capture();
    EXPECT_EQ(Capture().find("Press Esc to end."), std::string::npos);
    ASSERT_TRUE(m_Tmux.Resize(80, 25));
    EXPECT_TRUE(WaitFor("Press Esc to end.")) << Capture();
    SendKeys("Escape");
    ExpectEndedCleanly(0);
}

// Standard input that is not a terminal: a clear message, and the terminal is left alone.
TEST_F(TerminalFaultTest, InputRedirectedInATerminal)
{
    Start(m_ProgramDirectory, "", "< /dev/null");
    ASSERT_TRUE(WaitForFile("after")) << Capture();
    EXPECT_EQ(ReadFile(PathOf("status")), "1\n");
    EXPECT_EQ(ReadFile(PathOf("after")), ReadFile(PathOf("before")));
    EXPECT_NE(Capture().find("must be a terminal"), std::string::npos) << Capture();
}

// A file-size limit below the 64 MiB memory file the sound server's client makes while the device
// opens: the game plays on and Escape ends it with 0.
TEST_F(TerminalFaultTest, FileSizeLimitWhileTheDeviceOpens)
{
    m_Limits = "ulimit -f 120000; ";   // 60,000 KiB
    Start(m_ProgramDirectory, "", "");
    ASSERT_TRUE(WaitFor("Press Esc to end.")) << Capture();
    usleep(500000);
    SendKeys("Escape");
    ExpectEndedCleanly(0);
}

// A sound device that never finishes opening (ALSA's default device writing to a FIFO that nothing
// reads) holds the end of the game only briefly: Escape gives the terminal back and the game ends
// with 0, leaving the device behind.
TEST_F(TerminalFaultTest, DeviceThatNeverOpensDoesNotHoldTheEnd)
{
    const std::string Fifo = PathOf("device.fifo");
    ASSERT_EQ(mkfifo(Fifo.c_str(), 0644), 0);
    std::ofstream(PathOf(".asoundrc")) << "pcm.!default { type file; slave.pcm \"null\"; file \"" << Fifo
                                       << "\"; format \"raw\" }\n";
    std::ofstream(PathOf("alsoft.conf")) << "[general]\ndrivers = alsa\n[alsa]\ndevice = default\n";
    Start(m_ProgramDirectory, "HOME='" + m_Directory + "' ALSOFT_CONF='" + PathOf("alsoft.conf") + "' ALSOFT_DRIVERS=alsa", "");
    ASSERT_TRUE(WaitFor("Press Esc to end.")) << Capture();
    SendKeys("Escape");
    ExpectEndedCleanly(0);
    // Whatever still waits for the FIFO gets its reader and is let go.
    const int Reader = open(Fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (Reader >= 0)
        close(Reader);
}

// The X11 key state over an X server of the test's own that dies, stops, or never answers: the
// game starts, the terminal's own keys carry on (Escape ends the game with 0) and --state is
// written.
TEST_F(TerminalFaultTest, XServerThatDiesStopsOrNeverAnswers)
{
    if (!TestXServer::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    enum EFault
    {
        EF_Killed,
        EF_Stopped,
        EF_Silent
    };
    for (EFault Fault : {EF_Killed, EF_Stopped, EF_Silent})
    {
        SCOPED_TRACE(Fault == EF_Killed ? "killed" : Fault == EF_Stopped ? "stopped" : "never answers");
        std::system(("rm -f '" + PathOf("after") + "' '" + PathOf("status") + "' '" + PathOf("state.json") + "'").c_str());
        TestXServer Server;
        SilentXDisplay Silent;
        ASSERT_TRUE(Fault == EF_Silent ? Silent.Start() : Server.Start());
        const std::string Display = Fault == EF_Silent ? Silent.GetDisplayName() : Server.GetDisplayName();
        Start(m_ProgramDirectory, "ALSOFT_DRIVERS=none-such QUARNIX_KEYS=x11 DISPLAY=" + Display, "", 80, 25,
              "--state '" + PathOf("state.json") + "'");
        ASSERT_TRUE(WaitFor("Press Esc to end.", 15000)) << Capture();
        if (Fault == EF_Killed)
            Server.Kill();
        else if (Fault == EF_Stopped)
            Server.Stop();
        usleep(300000);
        SendKeys("Escape");
        ExpectEndedCleanly(0);
        EXPECT_NE(ReadFile(PathOf("state.json")).find("\"frame\""), std::string::npos) << "no state written";
    }
}

// No sound device: the game plays, nothing of the sound library reaches the screen, and the one
// line saying so goes to the debug output.
TEST_F(TerminalFaultTest, NoSoundDevice)
{
    Start(m_ProgramDirectory, "ALSOFT_DRIVERS=none-such QUARNIX_DEBUG_LOG='" + PathOf("debug.log") + "'", "");
    ASSERT_TRUE(WaitFor("Press Esc to end.")) << Capture();
    SendKeys("Space");
    usleep(500000);
    const std::string Screen = Capture();
    EXPECT_EQ(Screen.find("AL lib"), std::string::npos) << Screen;
    EXPECT_EQ(Screen.find("ALSA"), std::string::npos) << Screen;
    EXPECT_EQ(Screen.find("Audio:"), std::string::npos) << Screen;
    SendKeys("Escape");
    ExpectEndedCleanly(0);
    EXPECT_EQ(CountOf(ReadFile(PathOf("debug.log")), "Audio: no sound device could be opened"), 1u)
        << ReadFile(PathOf("debug.log"));
}

// With no sound files every missing file fails the file check: the box over the game is answered
// Abort, then Retry (both keep the check armed, so the next missing file asks again), then Ignore,
// after which the game plays on without asking. The reports are on the screen after the end.
TEST_F(TerminalFaultTest, AssertionBoxAnsweredEachWay)
{
    mkdir(PathOf("empty").c_str(), 0755);
    Start(PathOf("empty"), "QUARNIX_DATA_DIR='" + PathOf("empty") + "'", "");
    const char* const Answers[] = {"a", "r", "i"};
    for (const char* pAnswer : Answers)
    {
        ASSERT_TRUE(WaitFor("[ Abort ]  [ Retry ]  [ Ignore ]")) << pAnswer << "\n" << Capture();
        EXPECT_NE(Capture().find("Assertion failed: \"m_TheFile\" ()"), std::string::npos) << Capture();
        SendKeys(pAnswer);
        for (int Waited = 0; Waited < 5000 && Capture().find("[ Abort ]") != std::string::npos; Waited += 100)
            usleep(100000);
    }
    ASSERT_TRUE(WaitFor("Press Esc to end.")) << Capture();
    SendKeys("Space");   // the shot sound is missing too, and asks nothing now
    usleep(1500000);
    EXPECT_EQ(Capture().find("[ Abort ]"), std::string::npos) << Capture();
    SendKeys("Escape");
    ExpectEndedCleanly(0);
    EXPECT_GE(CountOf(Capture(), "Assertion failed: \"m_TheFile\" ()"), 3u) << Capture();
}

namespace
{

// The longest frame step of a recording.
float LongestStep(const std::string& Path)
{
    ReplayReader Reader;
    char Error[256];
    EXPECT_TRUE(Reader.Load(Path.c_str(), Error, sizeof(Error))) << Error;
    float Longest = 0.0f;
    SReplayFrame Frame;
    while (Reader.NextFrame(&Frame))
        Longest = Frame.m_Step > Longest ? Frame.m_Step : Longest;
    EXPECT_GT(Reader.GetFrameCount(), 10u);
    return Longest;
}

} // namespace

// Stopped for three seconds (Ctrl+Z at a shell with job control, then fg): the game comes back
// where it was, and the frame after the resume takes a frame's step, not the pause; the recording
// holds no step near it.
TEST_F(TerminalFaultTest, StopAndResumeIsNoStep)
{
    ASSERT_TRUE(m_Tmux.Start("cd \"" + m_ProgramDirectory + "\" && PS1=\"$ \" exec sh -i"));
    SendKeys("\"'" + m_Program + "' --seed 1 --record '" + PathOf("stop.qrp") + "'\" Enter");
    ASSERT_TRUE(WaitFor("Press Esc to end.")) << Capture();
    usleep(300000);
    SendKeys("C-z");
    for (int Waited = 0; Waited < 5000 && Capture().find("Press Esc to end.") != std::string::npos; Waited += 100)
        usleep(100000);
    ASSERT_EQ(Capture().find("Press Esc to end."), std::string::npos) << "the screen was not given back";
    sleep(3);
    SendKeys("fg Enter");
    ASSERT_TRUE(WaitFor("Press Esc to end.")) << Capture();
    usleep(300000);
    SendKeys("Escape");
    ASSERT_TRUE(WaitFor("$ ")) << Capture();
    SendKeys("\"echo \\$? > '" + PathOf("status") + "'\" Enter");   // the status of the job fg resumed
    ASSERT_TRUE(WaitForFile("status")) << Capture();
    EXPECT_EQ(ReadFile(PathOf("status")), "0\n");
    EXPECT_LT(LongestStep(PathOf("stop.qrp")), 1.5f);
}

// A question box left unanswered for three seconds in the middle of a game is a pause too: the frame
// after the answer takes a frame's step. (The first question, asked at start-up, is answered at once
// and Retry keeps the check asking: the first frame counts all of start-up.)
TEST_F(TerminalFaultTest, AnsweredQuestionIsNoStep)
{
    mkdir(PathOf("empty").c_str(), 0755);
    Start(PathOf("empty"), "QUARNIX_DATA_DIR='" + PathOf("empty") + "'", "", 80, 25, "--record '" + PathOf("box.qrp") + "'");
    ASSERT_TRUE(WaitFor("[ Abort ]  [ Retry ]  [ Ignore ]")) << Capture();
    SendKeys("r");
    for (int Waited = 0; Waited < 5000 && Capture().find("[ Abort ]") != std::string::npos; Waited += 100)
        usleep(100000);
    ASSERT_TRUE(WaitFor("[ Abort ]  [ Retry ]  [ Ignore ]")) << Capture();
    sleep(3);
    SendKeys("i");
    ASSERT_TRUE(WaitFor("Press Esc to end.")) << Capture();
    usleep(500000);
    SendKeys("Escape");
    ExpectEndedCleanly(0);
    EXPECT_LT(LongestStep(PathOf("box.qrp")), 1.5f);
}
