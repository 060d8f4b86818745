// keysourcegametests -- the built game on a pseudo-terminal, played by a test terminal that speaks
// the keyboard protocol: W held without any repeat moves the player, its release stops him, and
// every way out gives the terminal back (flags popped before the main screen returns, cursor
// shown, terminal settings as before), and a run that ends before a slow terminal has answered its
// queries leaves none of the answers in the shell's input.
//
// The program is the one beside this test executable (or the one QUARNIX_GAME names), played on
// the platform's test terminal. The player's motion is read off the screen: trees ('W' crowns, '|'
// trunks) stand still, so while the player stands still the cells showing them stay put.
#include "keyinputprotocol.h"
#include "programtestsupport.h"
#include "ptytestterminal.h"
#include "terminalmodel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <csignal>
#include <deque>
#include <set>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{

const char kEnterScreen[] = "\x1b[?1049h";
const char kLeaveScreen[] = "\x1b[?1049l";
const char kShowCursor[] = "\x1b[?25h";
const char kAnswerWithProtocol[] = "\x1b[?0u\x1b[?62;22c";

typedef std::set<std::pair<int, int>> CellSet;

// The game on a test terminal, with the screen it shows kept in a terminal model.
class GameOnTerminal
{
public:
    GameOnTerminal() : m_Screen(80, 25) {}

    bool Start(const std::string& Game, const std::vector<std::string>& MoreArguments = {})
    {
        // run beside the game, where its sound files are
        const std::string Directory = Game.substr(0, Game.rfind('/') + 1);
        std::vector<std::string> Arguments = {Game, "--seed", "7", "--fps", "60"};
        Arguments.insert(Arguments.end(), MoreArguments.begin(), MoreArguments.end());
        return m_Terminal.StartProgram(Arguments, {"QUARNIX_COLOR=16", "TERM=xterm-kitty"}, Directory);
    }

    // Starts the game as a terminal with the keyboard protocol sees it: the query answered with
    // the protocol, the flags pushed and checked, the check answered with the flags asked for.
    bool StartWithProtocol(const std::string& Game, const std::vector<std::string>& MoreArguments = {})
    {
        if (!Start(Game, MoreArguments) || !m_Terminal.ReadUntil(kKeyProtocolQuery))
            return false;
        m_Terminal.Send(kAnswerWithProtocol);
        if (!m_Terminal.ReadUntil(std::string(kKeyProtocolPush) + kKeyProtocolCheck))
            return false;
        m_Terminal.Send("\x1b[?11u");
        return true;
    }

    // Lets the game run for a while, taking in what it draws.
    void Run(int Milliseconds)
    {
        m_Terminal.ReadUntil("\x01never\x01", Milliseconds);
        TakeOutput();
    }

    // Waits until Text is on the screen's row (the game draws its frames), or gives up.
    bool WaitForRow(int Row, const std::string& Text, int TimeoutMs = 10000)
    {
        for (int Waited = 0; Waited < TimeoutMs; Waited += 50)
        {
            Run(50);
            if (m_Screen.Row(Row).find(Text) != std::string::npos)
                return true;
        }
        return false;
    }

    // The cells that show trees in the world view (the heads-up rows and the radar left out).
    CellSet TreeCells() const
    {
        CellSet Cells;
        for (int Y = 0; Y < 20; ++Y)
            for (int X = 0; X < 80; ++X)
            {
                const char Character = m_Screen.At(X, Y).m_Char;
                const bool Radar = X >= 69 && Y <= 10;
                if (!Radar && (Character == 'W' || Character == '|'))
                    Cells.insert({X, Y});
            }
        return Cells;
    }

    // How much the tree cells change over 400 ms once the game has run SettleMs more (1 when no
    // tree is in view, which a standing player must not see).
    double ChangeAfterSettling(int SettleMs);

    // Sends the key that ends the game and expects it to end normally.
    void ExpectEndedBy(const std::string& Key)
    {
        m_Terminal.Send(Key);
        const int Status = m_Terminal.WaitForExit();
        EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << "status " << Status;
    }

    PtyTestTerminal m_Terminal;
    TerminalModel   m_Screen;

private:
    void TakeOutput()
    {
        const std::string& Output = m_Terminal.GetOutput();
        m_Screen.Feed(Output.substr(m_Fed));
        m_Fed = Output.size();
    }

    size_t m_Fed = 0;
};

// How much of two sets of tree cells differs: 0 the same cells, 1 none in common.
double TreeChange(const CellSet& Before, const CellSet& After)
{
    size_t Common = 0;
    for (const auto& Cell : Before)
        Common += After.count(Cell);
    const size_t Union = Before.size() + After.size() - Common;
    return Union == 0 ? 0.0 : double(Union - Common) / double(Union);
}

double GameOnTerminal::ChangeAfterSettling(int SettleMs)
{
    Run(SettleMs);
    const CellSet Settled = TreeCells();
    if (Settled.empty())
        return 1.0;
    Run(400);
    return TreeChange(Settled, TreeCells());
}

// Still: almost every tree cell stays (a passing ship may hide a few). Moving: most of them move.
const double kStill = 0.15;
const double kMoving = 0.3;

// The flags are popped while the game's screen is still up, before the main screen returns.
void ExpectPoppedBeforeLeaving(const std::string& Output)
{
    const size_t Pop = Output.rfind(kKeyProtocolPop);
    const size_t Leave = Output.rfind(kLeaveScreen);
    ASSERT_NE(Pop, std::string::npos);
    ASSERT_NE(Leave, std::string::npos);
    EXPECT_LT(Pop, Leave) << "flags popped before the main screen returns";
}

class KeySourceGame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Game = FindProgram();
        ASSERT_EQ(access(m_Game.c_str(), X_OK), 0) << "build the quarnix program first: " << m_Game;
    }

    std::string    m_Game;
    GameOnTerminal m_Play;
};

} // namespace

// The whole path: queries answered, flags pushed on the alternate screen, W pressed once and held
// with no repeats, released, then Escape; the terminal is given back in order.
TEST_F(KeySourceGame, KittyTerminalHoldsAndReleasesW)
{
    ASSERT_TRUE(m_Play.StartWithProtocol(m_Game));
    const std::string& Output = m_Play.m_Terminal.GetOutput();
    ASSERT_NE(Output.find(kEnterScreen), std::string::npos);
    EXPECT_LT(Output.find(kEnterScreen), Output.find(kKeyProtocolPush)) << "pushed on the alternate screen";

    ASSERT_TRUE(m_Play.WaitForRow(20, "WASD")) << "the game draws its heads-up line";
    m_Play.Run(300);
    const CellSet Standing = m_Play.TreeCells();
    ASSERT_GT(Standing.size(), 5u) << "this seed shows trees ahead";
    m_Play.Run(300);
    EXPECT_LT(TreeChange(Standing, m_Play.TreeCells()), kStill) << "no key: the player stands";

    m_Play.m_Terminal.Send("\x1b[119u");
    m_Play.Run(400);
    const CellSet Moved = m_Play.TreeCells();
    EXPECT_GT(TreeChange(Standing, Moved), kMoving) << "W pressed: the player moves";
    m_Play.Run(400);
    const CellSet MovedOn = m_Play.TreeCells();
    EXPECT_GT(TreeChange(Moved, MovedOn), kMoving) << "W held with no repeat sent: still moving";

    m_Play.m_Terminal.Send("\x1b[119;1:3u");
    EXPECT_LT(m_Play.ChangeAfterSettling(200), kStill) << "W released: the player stops";

    m_Play.ExpectEndedBy("\x1b[27u");
    ExpectPoppedBeforeLeaving(Output);
    EXPECT_NE(Output.find(kShowCursor, Output.rfind(kKeyProtocolPush)), std::string::npos) << "cursor shown";
    termios After;
    ASSERT_TRUE(m_Play.m_Terminal.GetSettings(&After));
    EXPECT_TRUE((After.c_lflag & (ICANON | ECHO | ISIG)) == (ICANON | ECHO | ISIG)) << "cooked mode back";
}

// A terminal without the protocol: W's press and autorepeat bytes keep the player moving, and he
// stops soon after the last repeat; nothing is pushed or popped.
TEST_F(KeySourceGame, LegacyTerminalFollowsAutorepeat)
{
    ASSERT_TRUE(m_Play.Start(m_Game));
    ASSERT_TRUE(m_Play.m_Terminal.ReadUntil(kKeyProtocolQuery));
    m_Play.m_Terminal.Send("\x1b[?62;22c");
    ASSERT_TRUE(m_Play.WaitForRow(20, "WASD"));
    m_Play.Run(300);
    const CellSet Standing = m_Play.TreeCells();

    // a held key as a terminal sends it: the press, a 500 ms delay, then a repeat every 40 ms
    m_Play.m_Terminal.Send("w");
    m_Play.Run(500);
    CellSet Moving;
    for (int Repeat = 0; Repeat < 20; ++Repeat)
    {
        m_Play.m_Terminal.Send("w");
        m_Play.Run(40);
        if (Repeat == 5)
            Moving = m_Play.TreeCells();
    }
    EXPECT_GT(TreeChange(Standing, Moving), kMoving) << "moving while the bytes come";
    EXPECT_GT(TreeChange(Moving, m_Play.TreeCells()), kMoving) << "still moving through the repeats";

    EXPECT_LT(m_Play.ChangeAfterSettling(300), kStill) << "stopped after the last repeat";

    m_Play.ExpectEndedBy("\x1b");
    EXPECT_EQ(m_Play.m_Terminal.GetOutput().find(kKeyProtocolPush), std::string::npos);
    EXPECT_EQ(m_Play.m_Terminal.GetOutput().find(kKeyProtocolPop), std::string::npos);
}

// Ctrl+C under the protocol ends the game by SIGINT with the terminal given back.
TEST_F(KeySourceGame, CtrlCEndsTheGameRestored)
{
    ASSERT_TRUE(m_Play.StartWithProtocol(m_Game));
    ASSERT_TRUE(m_Play.WaitForRow(20, "WASD"));

    m_Play.m_Terminal.Send("\x1b[99;5u");
    const int Status = m_Play.m_Terminal.WaitForExit();
    EXPECT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGINT) << "status " << Status;
    ExpectPoppedBeforeLeaving(m_Play.m_Terminal.GetOutput());
}

// A press and its release written together, as a quick tap or a slow link delivers them: Space
// fires one volley, and Escape ends the game.
TEST_F(KeySourceGame, TapsWrittenWithTheirReleasesCount)
{
    const std::string StateFile = testing::TempDir() + "keysourcegame-taps.json";
    ASSERT_TRUE(m_Play.StartWithProtocol(m_Game, {"--state", StateFile}));
    ASSERT_TRUE(m_Play.WaitForRow(20, "WASD"));

    m_Play.m_Terminal.Send("\x1b[32u\x1b[32;1:3u");
    m_Play.Run(300);
    m_Play.ExpectEndedBy("\x1b[27u\x1b[27;1:3u");

    // the volley's one shot still flies: shots live 1.5 seconds
    const std::string State = ReadFile(StateFile);
    size_t Shots = 0;
    for (size_t At = State.find("\"owner\": \"player\""); At != std::string::npos;
         At = State.find("\"owner\": \"player\"", At + 1))
        ++Shots;
    EXPECT_EQ(Shots, 1u) << State;
    remove(StateFile.c_str());
}

namespace
{

// Runs the game, then, as a shell would be, takes what is left in the terminal's input after a
// while and says how many bytes that was ("LEFT=n").
int RunGameThenCountLeftInput(const std::string& Game)
{
    const pid_t Child = fork();
    if (Child == 0)
    {
        const std::string Directory = Game.substr(0, Game.rfind('/') + 1);
        if (chdir(Directory.c_str()) != 0)
            _exit(126);
        putenv(const_cast<char*>("TERM=xterm-kitty"));
        execl(Game.c_str(), Game.c_str(), "--seed", "7", "--frames", "1", static_cast<char*>(nullptr));
        _exit(127);
    }
    int Status = 0;
    waitpid(Child, &Status, 0);
    termios Settings;
    tcgetattr(STDIN_FILENO, &Settings);
    Settings.c_lflag &= ~tcflag_t(ICANON | ECHO);
    Settings.c_cc[VMIN] = 0;
    Settings.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &Settings);
    usleep(500000);
    int Left = 0;
    char Bytes[256];
    for (ssize_t Count; (Count = read(STDIN_FILENO, Bytes, sizeof(Bytes))) > 0;)
        Left += int(Count);
    printf("EXIT=%d LEFT=%d\n", WIFEXITED(Status) ? WEXITSTATUS(Status) : -1, Left);
    fflush(stdout);
    return 0;
}

} // namespace

// A kitty-like terminal that answers every query 80 ms late, and a game of one frame that is over
// before the first answer: the give-back waits for the answers and drops them, so nothing of them
// is left for the shell.
TEST_F(KeySourceGame, SlowAnswersDoNotReachTheShell)
{
    PtyTestTerminal& Terminal = m_Play.m_Terminal;
    const std::string Game = m_Game;
    ASSERT_TRUE(Terminal.StartFunction([Game] { return RunGameThenCountLeftInput(Game); }));

    struct SQuery
    {
        const char* m_Query;
        const char* m_Answer;
    };
    const SQuery Queries[] = {{"\x1b[?u", "\x1b[?0u"}, {"\x1b[c", "\x1b[?62;22c"}, {"\x1b[6n", "\x1b[12;40R"}};
    std::deque<std::pair<std::chrono::steady_clock::time_point, std::string>> Answers;
    size_t Scanned = 0;
    const auto GiveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (Terminal.GetOutput().find("LEFT=") == std::string::npos && std::chrono::steady_clock::now() < GiveUp)
    {
        Terminal.ReadUntil("\x01never\x01", 5);
        const std::string& Output = Terminal.GetOutput();
        for (;;)
        {
            size_t First = std::string::npos;
            const SQuery* pFirst = nullptr;
            for (const SQuery& Query : Queries)
            {
                const size_t At = Output.find(Query.m_Query, Scanned);
                if (At < First)
                {
                    First = At;
                    pFirst = &Query;
                }
            }
            if (!pFirst)
                break;
            Answers.emplace_back(std::chrono::steady_clock::now() + std::chrono::milliseconds(80), pFirst->m_Answer);
            Scanned = First + strlen(pFirst->m_Query);
        }
        while (!Answers.empty() && Answers.front().first <= std::chrono::steady_clock::now())
        {
            Terminal.Send(Answers.front().second);
            Answers.pop_front();
        }
    }
    const std::string& Output = Terminal.GetOutput();
    ASSERT_NE(Output.find("LEFT="), std::string::npos) << "the game did not end";
    EXPECT_NE(Output.find("EXIT=0 LEFT=0"), std::string::npos) << Output.substr(Output.find("EXIT="));
    EXPECT_EQ(Output.find("62;22c", Output.rfind(kLeaveScreen)), std::string::npos) << "an answer was echoed";
}
