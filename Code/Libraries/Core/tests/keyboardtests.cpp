// keyboardtests -- snapshots, edges and the signal range check of the polled keyboard.
#include "keyboard.h"
#include "platformkeys.h"
#include "reportcapture.h"

namespace
{

// A key-state source the test presses and releases keys on.
class ScriptedKeys : public IKeyStateSource
{
public:
    ScriptedKeys() { m_Previous = GetKeyStateSource(); SetKeyStateSource(this); }
    ~ScriptedKeys() override { SetKeyStateSource(m_Previous); }

    void Poll() override { ++m_Polls; }
    bool IsKeyDown(unsigned VirtualKey) const override { return VirtualKey < 256 && m_Down[VirtualKey]; }
    void ReadKeys(SKeySnapshot& Keys) const override { ReadEachKey(*this, Keys); }

    bool             m_Down[256] = {};
    int              m_Polls = 0;
    IKeyStateSource* m_Previous;
};

// A global keyboard needs no start-up code.
constexpr Keyboard g_ConstantKeyboard;

} // namespace

// Before the first tick every key is low and no edge is seen.
TEST(Keyboard, StartsLow)
{
    Keyboard Keys = g_ConstantKeyboard;
    for (unsigned Signal = 0; Signal < 256; ++Signal)
    {
        EXPECT_FALSE(Keys.IsHigh(Signal));
        EXPECT_TRUE(Keys.IsLow(Signal));
        EXPECT_FALSE(Keys.OnRise(Signal));
        EXPECT_FALSE(Keys.OnFall(Signal));
    }
    EXPECT_EQ(Keys.GetAnalog(32), 0.0f);
    EXPECT_EQ(Keys.GetAnalogDelta(32), 0.0f);
}

// A key held over several ticks rises once and stays high; released, it falls once.
TEST(Keyboard, Edges)
{
    ScriptedKeys Script;
    Keyboard Keys;
    struct SStep { bool m_Down; bool m_High; bool m_Rise; bool m_Fall; };
    const SStep Steps[] = {
        {false, false, false, false},
        {true, true, true, false},
        {true, true, false, false},
        {true, true, false, false},
        {false, false, false, true},
        {false, false, false, false},
        {true, true, true, false},
    };
    for (const SStep& Step : Steps)
    {
        Script.m_Down[32] = Step.m_Down;
        Keys.Tick(0.016f);
        EXPECT_EQ(Keys.IsHigh(32), Step.m_High);
        EXPECT_EQ(Keys.IsLow(32), !Step.m_High);
        EXPECT_EQ(Keys.OnRise(32), Step.m_Rise);
        EXPECT_EQ(Keys.OnFall(32), Step.m_Fall);
        EXPECT_FALSE(Keys.IsHigh(33));
    }
    EXPECT_EQ(Script.m_Polls, 7);
}

// Queries never call the platform: a change after the tick is not seen until the next tick.
TEST(Keyboard, QueriesReadTheSnapshot)
{
    ScriptedKeys Script;
    Keyboard Keys;
    Keys.Tick(0.0f);
    Script.m_Down[87] = true;
    EXPECT_FALSE(Keys.IsHigh(87));
    Keys.Tick(0.0f);
    EXPECT_TRUE(Keys.OnRise(87));
    EXPECT_TRUE(Keys.OnRise(87));
    EXPECT_EQ(Script.m_Polls, 2);
}

// Signal 255 is valid; 256 and above are reported by each query at its own site and read false.
TEST(Keyboard, SignalRange)
{
    ReportCapture Capture;
    Capture.s_Answer = EMBR_Retry;
    ScriptedKeys Script;
    Script.m_Down[255] = true;
    Keyboard Keys;
    Keys.Tick(0.0f);
    EXPECT_TRUE(Keys.IsHigh(255));
    EXPECT_TRUE(Keys.OnRise(255));
    EXPECT_EQ(Capture.Boxes(), 0u);

    EXPECT_FALSE(Keys.IsHigh(256));
    EXPECT_FALSE(Keys.IsLow(256));
    EXPECT_FALSE(Keys.OnRise(0xFFFFFFFFu));
    EXPECT_FALSE(Keys.OnFall(1000));
    const char* Functions[] = {"Keyboard::IsHigh", "Keyboard::IsLow", "Keyboard::OnRise", "Keyboard::OnFall"};
    ASSERT_EQ(Capture.Boxes(), 4u);
    for (unsigned i = 0; i < 4; ++i)
    {
        std::string Report = Capture.s_BoxTexts[i].substr(0, Capture.s_BoxTexts[i].find("\nAbort"));
        EXPECT_EQ(Report.rfind(std::string("Assertion failed: \"Signal < 256\" ()\nin ") + Functions[i] + " in ", 0), 0u) << Report;
        EXPECT_NE(ReportedSourceLine(Report).find("ASSERT(Signal < 256)"), std::string::npos);
    }

    // Ignoring one query's check leaves the others armed.
    Capture.s_Answer = EMBR_Ignore;
    Keys.IsHigh(300);
    Keys.IsHigh(300);
    Keys.IsLow(300);
    EXPECT_EQ(Capture.Boxes(), 6u);
}
