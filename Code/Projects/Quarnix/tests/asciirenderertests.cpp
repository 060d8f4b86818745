// asciirenderertests -- the cell buffer: clearing, clipping, strings, attributes and the present.
#include "asciirenderer.h"

#include "memoryconsole.h"
#include "platformdebugoutput.h"
#include "platformmessagebox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A fresh renderer, with the console state of the class put back to "not initialised" and the
// failed checks' reports captured.
class ASCIIRendererTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Reports.clear();
        s_Questions = 0;
        m_PreviousBox = SetMessageBoxHandler(Answer);
        m_PreviousOutput = SetStandardOutputHandler(Capture);
        m_SavedConsole = ASCIIRenderer::m_hConsoleOutput;
        ASCIIRenderer::m_hConsoleOutput = nullptr;
    }
    void TearDown() override
    {
        ASCIIRenderer::m_hConsoleOutput = m_SavedConsole;
        SetMessageBoxHandler(m_PreviousBox);
        SetStandardOutputHandler(m_PreviousOutput);
    }

    static EMessageBoxResult Answer(const char*, const char*)
    {
        ++s_Questions;
        return s_Answer;
    }
    static void Capture(const char* pText) { s_Reports.push_back(pText); }

    // The cells written, as "x,y" of every cell that is not blank with attribute 0.
    std::vector<std::string> Written() const
    {
        std::vector<std::string> Cells;
        for (int Y = 0; Y < 25; ++Y)
            for (int X = 0; X < 80; ++X)
            {
                const SCharInfo& Cell = m_Renderer.m_Buffer[Y * 80 + X];
                if (Cell.m_Char != ' ' || Cell.m_Attributes != 0)
                    Cells.push_back(std::to_string(X) + "," + std::to_string(Y));
            }
        return Cells;
    }
    const SCharInfo& At(int X, int Y) const { return m_Renderer.m_Buffer[Y * 80 + X]; }

    ASCIIRenderer     m_Renderer;
    MessageBoxHandler m_PreviousBox = nullptr;
    TextOutputHandler m_PreviousOutput = nullptr;
    ConsoleHandle     m_SavedConsole = nullptr;

    static std::vector<std::string> s_Reports;
    static int                      s_Questions;
    static EMessageBoxResult        s_Answer;
};

std::vector<std::string> ASCIIRendererTest::s_Reports;
int                      ASCIIRendererTest::s_Questions = 0;
EMessageBoxResult        ASCIIRendererTest::s_Answer = EMBR_Retry;

// A console that records the calls it gets.
class RecordingConsole : public MemoryConsole
{
public:
    bool SetWindowInfo(const SSmallRect& Window) override
    {
        m_Calls += "window " + std::to_string(Window.Left) + "," + std::to_string(Window.Top) + "," +
                   std::to_string(Window.Right) + "," + std::to_string(Window.Bottom) + ";";
        return true;
    }
    bool SetScreenBufferSize(SCoord Size) override
    {
        m_Calls += "size " + std::to_string(Size.X) + "x" + std::to_string(Size.Y) + ";";
        return MemoryConsole::SetScreenBufferSize(Size);
    }
    std::string m_Calls;
};

} // namespace

// After construction and after Clear every one of the 2000 cells is a blank with attribute 0.
TEST_F(ASCIIRendererTest, StartsAndClearsBlank)
{
    EXPECT_EQ(m_Renderer.m_BufferSize.X, 80);
    EXPECT_EQ(m_Renderer.m_BufferSize.Y, 25);
    EXPECT_EQ(sizeof(SCharInfo) * 80 * 25, 8000u);
    EXPECT_TRUE(Written().empty());
    m_Renderer.FillRect('#', 0x4F, 0, 0, 80, 25);
    m_Renderer.Clear();
    EXPECT_TRUE(Written().empty());
}

// SetChar writes inside the buffer only.
TEST_F(ASCIIRendererTest, SetCharClipsEachCell)
{
    struct SCase
    {
        int  m_X;
        int  m_Y;
        bool m_Written;
    };
    const SCase Cases[] = {{79, 24, true}, {0, 0, true}, {80, 0, false}, {0, 25, false}, {-1, 0, false}, {0, -1, false}};
    for (const SCase& Case : Cases)
    {
        m_Renderer.Clear();
        m_Renderer.SetChar('*', 14, Case.m_X, Case.m_Y);
        EXPECT_EQ(Written().size(), Case.m_Written ? 1u : 0u) << Case.m_X << "," << Case.m_Y;
    }
    m_Renderer.SetChar('*', 14, 79, 24);
    EXPECT_EQ(At(79, 24).m_Char, '*');
    EXPECT_EQ(At(79, 24).m_Attributes, 14);
}

// FillRect is all or nothing: both corners must lie inside.
TEST_F(ASCIIRendererTest, FillRectIsAllOrNothing)
{
    m_Renderer.FillRect('.', 2, 69, 0, 11, 11);
    EXPECT_EQ(Written().size(), 121u);
    EXPECT_EQ(At(69, 0).m_Char, '.');
    EXPECT_EQ(At(79, 10).m_Char, '.');
    EXPECT_EQ(At(68, 0).m_Char, ' ');
    EXPECT_EQ(At(69, 11).m_Char, ' ');

    struct SCase
    {
        int m_X, m_Y, m_Width, m_Height;
    };
    const SCase Nothing[] = {{70, 0, 11, 11}, {0, 15, 5, 11}, {-1, 0, 5, 5}, {0, -1, 5, 5},
                             {10, 10, 0, 5}, {10, 10, 5, 0}, {10, 10, -3, 5}, {80, 0, 1, 1}};
    for (const SCase& Case : Nothing)
    {
        m_Renderer.Clear();
        m_Renderer.FillRect('#', 7, Case.m_X, Case.m_Y, Case.m_Width, Case.m_Height);
        EXPECT_TRUE(Written().empty()) << Case.m_X << "," << Case.m_Y << " " << Case.m_Width << "x" << Case.m_Height;
    }
}

// A newline returns to the start column on the next row.
TEST_F(ASCIIRendererTest, DrawStringBreaksLinesAtItsStartColumn)
{
    m_Renderer.DrawString("AB\nYZ", 7, 10, 3);
    EXPECT_EQ(Written(), (std::vector<std::string>{"10,3", "11,3", "10,4", "11,4"}));
    EXPECT_EQ(At(10, 3).m_Char, 'A');
    EXPECT_EQ(At(11, 3).m_Char, 'B');
    EXPECT_EQ(At(10, 4).m_Char, 'Y');
    EXPECT_EQ(At(11, 4).m_Char, 'Z');
}

// At the right edge the text wraps to the start column, not to column 0.
TEST_F(ASCIIRendererTest, DrawStringWrapsToItsStartColumn)
{
    m_Renderer.DrawString("0123456789", 7, 75, 2);
    EXPECT_EQ(Written(), (std::vector<std::string>{"75,2", "76,2", "77,2", "78,2", "79,2",
                                                   "75,3", "76,3", "77,3", "78,3", "79,3"}));
    EXPECT_EQ(At(79, 2).m_Char, '4');
    EXPECT_EQ(At(75, 3).m_Char, '5');
}

// A start cell outside the buffer or an empty text writes nothing; text that would run below the
// last row is dropped; control characters other than newline are stored as they are.
TEST_F(ASCIIRendererTest, DrawStringStaysInsideTheBuffer)
{
    m_Renderer.DrawString("X", 7, 80, 0);
    m_Renderer.DrawString("X", 7, 0, 25);
    m_Renderer.DrawString("X", 7, -1, 0);
    m_Renderer.DrawString("X", 7, 0, -1);
    m_Renderer.DrawString("", 7, 5, 5);
    m_Renderer.DrawString(nullptr, 7, 5, 5);
    EXPECT_TRUE(Written().empty());

    m_Renderer.DrawString("0123456789", 7, 75, 24);
    m_Renderer.DrawString("top\nbelow", 7, 0, 24);
    EXPECT_EQ(Written().size(), 8u);
    EXPECT_EQ(At(79, 24).m_Char, '4');
    EXPECT_EQ(At(0, 24).m_Char, 't');

    m_Renderer.DrawString("\t\r\x1b", 7, 0, 0);
    EXPECT_EQ(At(0, 0).m_Char, '\t');
    EXPECT_EQ(At(1, 0).m_Char, '\r');
    EXPECT_EQ(At(2, 0).m_Char, 0x1b);
}

// Only the low 8 bits of an attribute are stored, by every operation.
TEST_F(ASCIIRendererTest, StoresTheLowEightBitsOfAttributes)
{
    m_Renderer.SetChar('a', 396, 0, 0);
    m_Renderer.FillRect('b', 396, 1, 0, 1, 1);
    m_Renderer.DrawString("c", 396, 2, 0);
    for (int X = 0; X < 3; ++X)
        EXPECT_EQ(At(X, 0).m_Attributes, 140) << X;
    m_Renderer.SetChar(char(0xDB), 7, 3, 0);
    EXPECT_EQ(At(3, 0).m_Char, 0xDB);
}

// Draw before Initialize reports the missing console once per answer, and an ignored report
// stays silent; the write is still attempted and does no harm.
TEST_F(ASCIIRendererTest, DrawWithoutConsoleReports)
{
    s_Answer = EMBR_Retry;
    m_Renderer.Draw();
    ASSERT_EQ(s_Reports.size(), 1u);
    const std::string& Report = s_Reports[0];
    const std::string Start = "Assertion failed: \"m_hConsoleOutput\" ()\nin ASCIIRenderer::Draw in ";
    const std::string End = "asciirenderer.cpp at line 42\n";
    EXPECT_EQ(Report.compare(0, Start.size(), Start), 0) << Report;
    ASSERT_GE(Report.size(), End.size());
    EXPECT_EQ(Report.compare(Report.size() - End.size(), End.size(), End), 0) << Report;

    m_Renderer.Draw();
    EXPECT_EQ(s_Questions, 2);
    s_Answer = EMBR_Ignore;
    m_Renderer.Draw();
    m_Renderer.Draw();
    EXPECT_EQ(s_Questions, 3);
    s_Answer = EMBR_Retry;
}

// Initialize takes standard output's console and asks for the window before the screen size;
// every Draw then hands over all 2000 cells.
TEST_F(ASCIIRendererTest, InitializeSizesTheConsoleAndDrawPresentsAll)
{
    RecordingConsole Console;
    ConsoleHandle Previous = PlatformGetStdConsoleOutput();
    PlatformSetStdConsoleOutput(&Console);
    m_Renderer.Initialize();
    PlatformSetStdConsoleOutput(Previous);

    EXPECT_EQ(ASCIIRenderer::m_hConsoleOutput, &Console);
    EXPECT_EQ(Console.m_Calls, "window 0,0,79,24;size 80x25;");
    EXPECT_EQ(ASCIIRenderer::m_WindowRect.Right, 79);
    EXPECT_EQ(ASCIIRenderer::m_WindowRect.Bottom, 24);

    m_Renderer.DrawString("corner", 0x1E, 74, 24);
    m_Renderer.SetChar('@', 0x0A, 0, 0);
    m_Renderer.Draw();
    EXPECT_TRUE(s_Reports.empty());
    EXPECT_EQ(Console.GetWriteCount(), 1u);
    for (int i = 0; i < 80 * 25; ++i)
    {
        EXPECT_EQ(Console.GetCells()[i].m_Char, m_Renderer.m_Buffer[i].m_Char) << i;
        EXPECT_EQ(Console.GetCells()[i].m_Attributes, m_Renderer.m_Buffer[i].m_Attributes) << i;
    }
}
