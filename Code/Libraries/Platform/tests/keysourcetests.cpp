// keysourcetests -- the terminal key source over a pipe: protocol detection, pushing and popping
// the flags, held keys under the protocol and without it, focus, signals and replies.
#include "keyinputmap.h"
#include "keyinputprotocol.h"
#include "keysource.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

const uint64_t kMs = 1000;
const std::string kQuery = kKeyProtocolQuery;
const std::string kPushAndCheck = std::string(kKeyProtocolPush) + kKeyProtocolCheck;
const std::string kPop = kKeyProtocolPop;

uint64_t s_NowUs = 0;
std::vector<int> s_Signals;

uint64_t FakeClock()
{
    return s_NowUs;
}

void RecordSignal(int Signal)
{
    s_Signals.push_back(Signal);
}

// A key source whose bytes for the terminal are kept for the test to read.
class RecordingKeySource : public KeySource
{
public:
    RecordingKeySource(int Fd, const SKeyInputSettings& Settings, std::string* pWritten)
        : KeySource(Fd, Settings), m_pWritten(pWritten)
    {
    }

protected:
    void Send(const char* pBytes, unsigned Length) override
    {
        m_pWritten->append(pBytes, Length);
    }

private:
    std::string* m_pWritten;
};

void RecordReply(const SKeyInputReply& Reply, void* pContext)
{
    static_cast<std::vector<SKeyInputReply>*>(pContext)->push_back(Reply);
}

// A key source reading the far end of a pipe, with a fake clock; the test plays the terminal.
class KeySourceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(pipe(m_Pipe), 0);
        s_NowUs = 1000000;
        s_Signals.clear();
    }

    void TearDown() override
    {
        m_pSource.reset();
        close(m_Pipe[0]);
        if (m_Pipe[1] >= 0)
            close(m_Pipe[1]);
    }

    KeySource& Make(const SKeyInputSettings& Settings = SKeyInputSettings())
    {
        m_pSource.reset(new RecordingKeySource(m_Pipe[0], Settings, &m_Written));
        m_pSource->SetClock(FakeClock);
        m_pSource->SetSignalFunction(RecordSignal);
        m_pSource->SetReplyHandler(RecordReply, &m_Replies);
        return *m_pSource;
    }

    // The terminal sends bytes; the game polls after Milliseconds more.
    void Send(const std::string& Bytes, uint64_t Milliseconds = 0)
    {
        ASSERT_EQ(write(m_Pipe[1], Bytes.data(), Bytes.size()), ssize_t(Bytes.size()));
        s_NowUs += Milliseconds * kMs;
        m_pSource->Poll();
    }

    void Wait(uint64_t Milliseconds)
    {
        s_NowUs += Milliseconds * kMs;
        m_pSource->Poll();
    }

    // A supporting terminal: asked, answered with the flags and device attributes, screen entered.
    KeySource& MakeWithProtocol()
    {
        KeySource& Source = Make();
        Source.StartDetection();
        Send("\x1b[?0u\x1b[?62;22c");
        Source.OnScreenEntered();
        Send("\x1b[?11u");
        return Source;
    }

    int                          m_Pipe[2] = {-1, -1};
    std::unique_ptr<KeySource>   m_pSource;
    std::string                  m_Written;
    std::vector<SKeyInputReply>  m_Replies;
};

} // namespace

// A supporting terminal: query, answer, push after the screen is entered, check, exact keys, pop.
TEST_F(KeySourceTest, ProtocolDetectedPushedAndPopped)
{
    KeySource& Source = Make();
    Source.StartDetection();
    EXPECT_EQ(m_Written, kQuery);
    EXPECT_EQ(Source.GetProtocolState(), EKPS_Asking);
    Send("\x1b[?0u\x1b[?62;22c");
    EXPECT_EQ(Source.GetProtocolState(), EKPS_Present);
    EXPECT_FALSE(Source.IsProtocolPushed()) << "nothing is pushed before the alternate screen";

    Source.OnScreenEntered();
    EXPECT_EQ(m_Written, kQuery + kPushAndCheck);
    Send("\x1b[?11u");
    EXPECT_TRUE(Source.IsReportingReleases());
    EXPECT_STREQ(Source.DescribeMode(), "keyboard protocol");

    Source.OnScreenLeaving();
    EXPECT_EQ(m_Written, kQuery + kPushAndCheck + kPop);
    EXPECT_FALSE(Source.IsProtocolPushed());
    Source.OnScreenLeaving();
    EXPECT_EQ(m_Written, kQuery + kPushAndCheck + kPop) << "popped once only";
}

// The answer may come after the screen was entered: the push follows the answer.
TEST_F(KeySourceTest, AnswerAfterScreenEntered)
{
    KeySource& Source = Make();
    Source.StartDetection();
    Source.OnScreenEntered();
    EXPECT_EQ(m_Written, kQuery);
    Send("\x1b[?0u");
    EXPECT_EQ(m_Written, kQuery + kPushAndCheck);
}

// Detection outcomes: replies, their order, silence, and the mode settings.
TEST_F(KeySourceTest, DetectionOutcomes)
{
    struct SDetectCase
    {
        const char*       m_Name;
        EKeySourceMode    m_Mode;
        const char*       m_Answer;
        uint64_t          m_WaitMs;
        EKeyProtocolState m_State;
        bool              m_Asked;
        bool              m_Pushed;
    };
    const SDetectCase Cases[] = {
        {"flags then attributes", EKSM_Auto, "\x1b[?0u\x1b[?62;22c", 0, EKPS_Present, true, true},
        {"flags alone", EKSM_Auto, "\x1b[?0u", 0, EKPS_Present, true, true},
        {"attributes alone", EKSM_Auto, "\x1b[?62;22c", 0, EKPS_Absent, true, false},
        {"attributes, then flags late", EKSM_Auto, "\x1b[?62;22c\x1b[?0u", 0, EKPS_Present, true, true},
        {"no answer yet", EKSM_Auto, "", 299, EKPS_Asking, true, false},
        {"no answer in time", EKSM_Auto, "", 300, EKPS_Absent, true, false},
        {"legacy setting asks nothing", EKSM_Legacy, "\x1b[?0u", 0, EKPS_Absent, false, false},
        {"kitty setting asks nothing", EKSM_Kitty, "", 0, EKPS_Present, false, true},
    };
    for (const SDetectCase& Case : Cases)
    {
        SKeyInputSettings Settings;
        Settings.m_Mode = Case.m_Mode;
        m_Written.clear();
        KeySource& Source = Make(Settings);
        Source.OnScreenEntered();
        Source.StartDetection();
        Send(Case.m_Answer, Case.m_WaitMs);
        EXPECT_EQ(Source.GetProtocolState(), Case.m_State) << Case.m_Name;
        EXPECT_EQ(m_Written.find(kQuery) != std::string::npos, Case.m_Asked) << Case.m_Name;
        EXPECT_EQ(Source.IsProtocolPushed(), Case.m_Pushed) << Case.m_Name;
        EXPECT_EQ(m_Written.find(kPushAndCheck) != std::string::npos, Case.m_Pushed) << Case.m_Name;
    }
}

// Under the protocol: held exactly from press to release, Control alone, arrows, Escape.
TEST_F(KeySourceTest, ProtocolKeysAreExact)
{
    MakeWithProtocol();
    KeySource& Source = *m_pSource;
    Send("\x1b[119u");
    Wait(5000);
    EXPECT_TRUE(Source.IsKeyDown('W')) << "no repeats needed to stay down";
    Send("\x1b[119;1:3u");
    EXPECT_FALSE(Source.IsKeyDown('W'));

    Send("\x1b[57442;5u\x1b[1;5A");
    EXPECT_TRUE(Source.IsKeyDown(EVK_Control));
    EXPECT_TRUE(Source.IsKeyDown(EVK_Up));
    Send("\x1b[1;5:3A\x1b[57442;1:3u");
    EXPECT_FALSE(Source.IsKeyDown(EVK_Control)) << "taken from the key's own release, not modifier bits";
    EXPECT_FALSE(Source.IsKeyDown(EVK_Up));

    Send("\x1b[27;1:1u\x1b[13;1:1u\x1b[32;1:1u");
    EXPECT_TRUE(Source.IsKeyDown(EVK_Escape));
    EXPECT_TRUE(Source.IsKeyDown(EVK_Enter));
    EXPECT_TRUE(Source.IsKeyDown(EVK_Space));
}

// Plain bytes even under the protocol, and everything elsewhere, follow the hold rule.
TEST_F(KeySourceTest, LegacyBytesUseTheHoldRule)
{
    KeySource& Source = Make();
    Source.StartDetection();
    Send("\x1b[?62;22c");
    Source.OnScreenEntered();
    EXPECT_EQ(m_Written, kQuery) << "nothing pushed where the protocol is absent";
    EXPECT_STREQ(Source.DescribeMode(), "autorepeat hold");

    Send("w");
    EXPECT_TRUE(Source.IsKeyDown('W'));
    Wait(549);
    EXPECT_TRUE(Source.IsKeyDown('W'));
    Wait(1);
    EXPECT_FALSE(Source.IsKeyDown('W'));

    // Ctrl+W: Control is known held only through the byte's meaning
    Send("\x17");
    EXPECT_TRUE(Source.IsKeyDown('W'));
    EXPECT_TRUE(Source.IsKeyDown(EVK_Control));
    Wait(550);
    EXPECT_FALSE(Source.IsKeyDown(EVK_Control));
}

// A terminal that answers the check without release events: held keys fall back to the hold rule.
TEST_F(KeySourceTest, CheckWithoutReleaseFlag)
{
    KeySource& Source = Make();
    Source.StartDetection();
    Send("\x1b[?0u");
    Source.OnScreenEntered();
    Send("\x1b[119u");
    Send("\x1b[?1u");
    EXPECT_FALSE(Source.IsReportingReleases());
    Wait(549);
    EXPECT_TRUE(Source.IsKeyDown('W'));
    Wait(1);
    EXPECT_FALSE(Source.IsKeyDown('W'));
}

// A sequence split across two polls is one key.
TEST_F(KeySourceTest, SequenceSplitAcrossPolls)
{
    MakeWithProtocol();
    Send("\x1b[11");
    EXPECT_FALSE(m_pSource->IsKeyDown('W'));
    Send("9u", 10);
    EXPECT_TRUE(m_pSource->IsKeyDown('W'));
}

// Focus loss releases every held key; a paste presses none; resuming clears the state.
TEST_F(KeySourceTest, FocusPasteAndClear)
{
    MakeWithProtocol();
    KeySource& Source = *m_pSource;
    Send("\x1b[119u\x1b[57442;5u");
    Send("\x1b[O");
    EXPECT_FALSE(Source.IsKeyDown('W'));
    EXPECT_FALSE(Source.IsKeyDown(EVK_Control));

    Send("\x1b[I\x1b[200~www \x1b[27u\x1b[201~");
    EXPECT_FALSE(Source.IsKeyDown('W'));
    EXPECT_FALSE(Source.IsKeyDown(EVK_Escape));
    unsigned Key;
    EXPECT_TRUE(Source.TakeKeyPress(&Key));
    EXPECT_EQ(Key, 'W');
    EXPECT_TRUE(Source.TakeKeyPress(&Key));
    EXPECT_EQ(Key, unsigned(EVK_LeftControl));
    EXPECT_FALSE(Source.TakeKeyPress(&Key)) << "nothing from the paste";

    Send("\x1b[97u");
    Source.ReleaseAllKeys();
    EXPECT_FALSE(Source.IsKeyDown('A'));
}

// Ctrl+C and Ctrl+Z raise their signals, in both encodings; releases and other modifiers do not.
TEST_F(KeySourceTest, CtrlCAndCtrlZRaiseSignals)
{
    struct SSignalCase
    {
        const char* m_Name;
        const char* m_Bytes;
        int         m_Signal;
    };
    const SSignalCase Cases[] = {
        {"byte 3", "\x03", SIGINT},
        {"protocol Ctrl+C", "\x1b[99;5u", SIGINT},
        {"protocol Ctrl+Shift+C", "\x1b[99;6u", SIGINT},
        {"Ctrl+C with Num Lock", "\x1b[99;133u", SIGINT},
        {"byte 26", "\x1a", SIGTSTP},
        {"protocol Ctrl+Z", "\x1b[122;5u", SIGTSTP},
        {"release of Ctrl+C", "\x1b[99;5:3u", 0},
        {"repeat of Ctrl+C", "\x1b[99;5:2u", 0},
        {"Ctrl+Alt+C", "\x1b[99;7u", 0},
        {"plain c", "c", 0},
        {"Ctrl+C inside a paste", "\x1b[200~\x03\x1b[201~", 0},
    };
    for (const SSignalCase& Case : Cases)
    {
        s_Signals.clear();
        MakeWithProtocol();
        Send(Case.m_Bytes);
        if (Case.m_Signal)
        {
            ASSERT_EQ(s_Signals.size(), 1u) << Case.m_Name;
            EXPECT_EQ(s_Signals[0], Case.m_Signal) << Case.m_Name;
        }
        else
            EXPECT_TRUE(s_Signals.empty()) << Case.m_Name;
    }
}

// Back from a stop, no key stays held from before it.
TEST_F(KeySourceTest, StopReleasesKeys)
{
    MakeWithProtocol();
    Send("\x1b[119u\x1b[57442;5u\x1b[122;5u");
    ASSERT_EQ(s_Signals.size(), 1u);
    EXPECT_FALSE(m_pSource->IsKeyDown('W'));
    EXPECT_FALSE(m_pSource->IsKeyDown(EVK_Control));
}

// Every reply goes to the reply handler, keys around them still count.
TEST_F(KeySourceTest, RepliesReachTheHandler)
{
    MakeWithProtocol();
    m_Replies.clear();
    Send("\x1b[119u\x1b[?2026;2$y\x1b[12;40R\x1b[?62;22c");
    ASSERT_EQ(m_Replies.size(), 3u);
    EXPECT_EQ(m_Replies[0].m_Final, 'y');
    EXPECT_EQ(m_Replies[0].m_Params[0], 2026);
    EXPECT_EQ(m_Replies[0].m_Params[1], 2);
    EXPECT_EQ(m_Replies[1].m_Final, 'R');
    EXPECT_EQ(m_Replies[1].m_Params[0], 12);
    EXPECT_EQ(m_Replies[2].m_Final, 'c');
    EXPECT_TRUE(m_pSource->IsKeyDown('W'));
}

// A lone Escape byte becomes the Escape key once the wait is over, across polls.
TEST_F(KeySourceTest, LoneEscapeAcrossPolls)
{
    SKeyInputSettings Settings;
    Settings.m_Mode = EKSM_Legacy;
    Make(Settings);
    Send("\x1b");
    EXPECT_FALSE(m_pSource->IsKeyDown(EVK_Escape));
    Wait(40);
    EXPECT_TRUE(m_pSource->IsKeyDown(EVK_Escape));
}

// The end of input (a closed terminal) leaves the source quiet, not spinning or failing.
TEST_F(KeySourceTest, EndOfInput)
{
    Make();
    Send("w");
    close(m_Pipe[1]);
    m_Pipe[1] = -1;
    Wait(10);
    Wait(10);
    EXPECT_TRUE(m_pSource->IsKeyDown('W'));
    EXPECT_FALSE(m_pSource->WaitForInput(0));
}

// Asking for the input devices where none can be read falls back to the terminal.
TEST_F(KeySourceTest, EvdevUnavailableFallsBack)
{
    SKeyInputSettings Settings;
    Settings.m_Mode = EKSM_Evdev;
    Settings.m_pEvdevDevice = "/dev/null";
    KeySource& Source = Make(Settings);
    EXPECT_STREQ(Source.DescribeMode(), "autorepeat hold");
    Send("w");
    EXPECT_TRUE(Source.IsKeyDown('W'));
}

// The installed source answers the platform's read of every key.
TEST_F(KeySourceTest, AnswersThePlatformRead)
{
    MakeWithProtocol();
    SetKeyStateSource(m_pSource.get());
    Send("\x1b[119u");
    SKeySnapshot Keys;
    PlatformReadKeys(&Keys);
    EXPECT_TRUE(Keys.m_Down[EVK_W]);
    EXPECT_FALSE(Keys.m_Down[EVK_S]);
    m_pSource.reset();
    EXPECT_EQ(GetKeyStateSource(), nullptr) << "a destroyed source uninstalls itself";
}

// A press and its release in one read still show for one frame, so a tap fires and Escape ends.
TEST_F(KeySourceTest, TapBetweenFramesShowsOnce)
{
    MakeWithProtocol();
    KeySource& Source = *m_pSource;
    Send("\x1b[32u\x1b[32;1:3u\x1b[27u\x1b[27;1:3u");
    EXPECT_TRUE(Source.IsKeyDown(EVK_Space));
    EXPECT_TRUE(Source.IsKeyDown(EVK_Escape));
    Wait(16);
    EXPECT_FALSE(Source.IsKeyDown(EVK_Space)) << "up at the next frame";
    EXPECT_FALSE(Source.IsKeyDown(EVK_Escape));

    // held, then released and pressed again between two frames: one frame up, so it rises again
    Send("\x1b[119u");
    Send("\x1b[119;1:3u\x1b[119u");
    EXPECT_FALSE(Source.IsKeyDown('W'));
    Wait(16);
    EXPECT_TRUE(Source.IsKeyDown('W'));
}

// Without releases, a second tap while the first one's hold runs is a new press: one frame up.
TEST_F(KeySourceTest, LegacySecondTapRisesAgain)
{
    SKeyInputSettings Settings;
    Settings.m_Mode = EKSM_Legacy;
    KeySource& Source = Make(Settings);
    Send(" ");
    EXPECT_TRUE(Source.IsKeyDown(EVK_Space));
    Send(" ", 150);
    EXPECT_FALSE(Source.IsKeyDown(EVK_Space)) << "the frame between the two presses";
    Wait(16);
    EXPECT_TRUE(Source.IsKeyDown(EVK_Space));
}

// Windows Terminal: it knows win32-input-mode and not the protocol, so the mode goes on with the
// screen and off before it goes; keys come as records of their downs and ups.
TEST_F(KeySourceTest, Win32InputMode)
{
    KeySource& Source = Make();
    Source.StartDetection();
    Send("\x1b[?9001;2$y\x1b[?61;4;6;7;14;21;22;23;24;28;32;42c");
    EXPECT_EQ(m_Written, kQuery) << "nothing before the screen is up";
    Source.OnScreenEntered();
    EXPECT_EQ(m_Written, kQuery + kWin32InputModeOn);
    EXPECT_TRUE(Source.IsWin32ModeOn());
    EXPECT_STREQ(Source.DescribeMode(), "win32-input-mode");

    Send("\x1b[87;17;119;1;32;1_");
    Wait(5000);
    EXPECT_TRUE(Source.IsKeyDown('W')) << "held with no repeat";
    Send("\x1b[87;17;119;1;32;1_\x1b[87;17;119;1;32;1_");
    Send("\x1b[87;17;119;0;32;1_");
    EXPECT_FALSE(Source.IsKeyDown('W'));
    unsigned Key = 0;
    EXPECT_TRUE(Source.TakeKeyPress(&Key));
    EXPECT_FALSE(Source.TakeKeyPress(&Key)) << "repeated downs are no new presses";

    Send("\x1b[17;29;0;1;40;1_\x1b[67;46;3;1;40;1_");
    EXPECT_EQ(s_Signals, std::vector<int>{SIGINT});

    Source.OnScreenLeaving();
    EXPECT_EQ(m_Written, kQuery + kWin32InputModeOn + kWin32InputModeOff);
    EXPECT_FALSE(Source.IsWin32ModeOn());
}

// Where the terminal has the protocol too, or does not know the mode, or is asked nothing, the
// mode stays off; the setting turns it on without asking.
TEST_F(KeySourceTest, Win32InputModeOutcomes)
{
    struct SWin32Case
    {
        const char*    m_Name;
        EKeySourceMode m_Mode;
        const char*    m_Answer;
        bool           m_On;
    };
    const SWin32Case Cases[] = {
        {"mode known, set", EKSM_Auto, "\x1b[?9001;1$y\x1b[?62c", true},
        {"mode unknown", EKSM_Auto, "\x1b[?9001;0$y\x1b[?62c", false},
        {"no answer to the mode", EKSM_Auto, "\x1b[?62c", false},
        {"the protocol as well", EKSM_Auto, "\x1b[?0u\x1b[?9001;2$y\x1b[?62c", false},
        {"legacy setting", EKSM_Legacy, "\x1b[?9001;2$y\x1b[?62c", false},
        {"win32 setting", EKSM_Win32, "", true},
    };
    for (const SWin32Case& Case : Cases)
    {
        SKeyInputSettings Settings;
        Settings.m_Mode = Case.m_Mode;
        m_Written.clear();
        KeySource& Source = Make(Settings);
        Source.StartDetection();
        Send(Case.m_Answer);
        Source.OnScreenEntered();
        EXPECT_EQ(Source.IsWin32ModeOn(), Case.m_On) << Case.m_Name;
        EXPECT_EQ(m_Written.find(kWin32InputModeOn) != std::string::npos, Case.m_On) << Case.m_Name;
    }
}
