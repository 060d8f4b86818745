// Tests of the presenter: what a terminal shows after its bytes, and how few bytes it takes.
#include "terminalmodel.h"
#include "terminalpresenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

const int kColumns = 80;
const int kRows = 25;

struct SFrame
{
    std::vector<SCharInfo> m_Cells = std::vector<SCharInfo>(kColumns * kRows, SCharInfo{' ', 0});

    void Set(int X, int Y, char Character, uint16_t Attribute) { m_Cells[size_t(Y * kColumns + X)] = SCharInfo{uint16_t((unsigned char)Character), Attribute}; }
    void Text(int X, int Y, const char* pText, uint16_t Attribute)
    {
        for (; *pText; ++pText)
            Set(X++, Y, *pText, Attribute);
    }
};

std::string Present(TerminalPresenter& Presenter, const SFrame& Frame)
{
    ByteBuffer Out;
    Presenter.Present(Frame.m_Cells.data(), kColumns, kRows, &Out);
    return std::string(Out.GetData(), Out.GetSize());
}

int ModelColor(unsigned ConsoleColor, ETerminalColorMode Mode)
{
    if (Mode == ETCM_16)
        return int(AnsiColorIndex(ConsoleColor));
    const SRgb& Rgb = kConsolePalette[ConsoleColor];
    return TerminalModel::kRgb | Rgb.m_Red << 16 | Rgb.m_Green << 8 | Rgb.m_Blue;
}

// Every cell of the picture's first Rows rows looks as the frame says, the picture's top-left at
// (Left, Top) of the terminal: the glyph, and the colours that show (a blank's foreground does not).
void ExpectShows(const TerminalModel& Model, const SFrame& Frame, ETerminalColorMode Mode, int Left = 0, int Top = 0,
                 int Rows = kRows)
{
    EXPECT_EQ(Model.m_Unknown, 0);
    EXPECT_EQ(Model.m_Scrolls, 0);
    EXPECT_EQ(Model.m_SyncDepth, 0);
    int Wrong = 0;
    for (int Y = 0; Y < Rows; ++Y)
    {
        for (int X = 0; X < kColumns; ++X)
        {
            const SCharInfo& Cell = Frame.m_Cells[size_t(Y * kColumns + X)];
            const unsigned Code = Cell.m_Char & 0xFF;
            const char Glyph = Code == 0 || Code == 32 ? ' ' : (Code > 32 && Code < 127) ? char(Code) : '?';
            const TerminalModel::SCell& Shown = Model.At(Left + X, Top + Y);
            const bool Same = Shown.m_Char == Glyph &&
                              Shown.m_Background == ModelColor((Cell.m_Attributes >> 4) & 15, Mode) &&
                              (Glyph == ' ' || Shown.m_Foreground == ModelColor(Cell.m_Attributes & 15, Mode));
            if (!Same && ++Wrong <= 5)
                ADD_FAILURE() << "cell " << X << "," << Y << " shows '" << Shown.m_Char << "' " << Shown.m_Foreground
                              << "/" << Shown.m_Background << ", frame has '" << Glyph << "' attribute "
                              << Cell.m_Attributes;
        }
    }
}

// Deterministic frames of the game's kind: a blank field, a few moving lines of one character and
// colour each, text lines, and now and then a burst of noise with blanks in odd colours.
class FrameMaker
{
public:
    explicit FrameMaker(uint32_t Seed) : m_Seed(Seed) {}

    uint32_t Next(uint32_t Range)
    {
        m_Seed = m_Seed * 1664525u + 1013904223u;
        return (m_Seed >> 8) % Range;
    }

    SFrame Make(int Index)
    {
        SFrame Frame;
        for (int Line = 0; Line < 6; ++Line)
        {
            int X = int(Next(kColumns)), Y = int(Next(20));
            const int DX = int(Next(3)) - 1, DY = int(Next(3)) - 1;
            const char Character = "*.#+oO\\/|-"[Next(10)];
            const uint16_t Attribute = uint16_t(Next(16) | (Next(4) == 0 ? Next(16) << 4 : 0));
            for (int Step = 0; Step < 15; ++Step, X += DX, Y += DY)
                if (X >= 0 && X < kColumns && Y >= 0 && Y < kRows)
                    Frame.Set(X, Y, Character, Attribute);
        }
        Frame.Text(23, 20, "WASD/Arrow Keys: Move   Space: Fire", 9);
        Frame.Text(36, 21, ("Wave: " + std::to_string(Index / 50 + 1)).c_str(), 9);
        Frame.Text(32, 22, "Press Esc to end.", 76);
        if (Index % 7 == 3)
            for (int i = 0; i < 200; ++i)
                Frame.Set(int(Next(kColumns)), int(Next(kRows)), char(Next(4) == 0 ? ' ' : Next(256)),
                          uint16_t(Next(256)));
        return Frame;
    }

private:
    uint32_t m_Seed;
};

} // namespace

// A sequence of changing frames shows exactly right after every present, in both colour modes and
// on a larger terminal (the picture at its top-left, the rest untouched).
TEST(TerminalPresenter, EveryPresentShowsTheFrame)
{
    struct SCase
    {
        ETerminalColorMode m_Mode;
        int                m_TerminalColumns;
        int                m_TerminalRows;
    };
    const SCase Cases[] = {{ETCM_16, 80, 25}, {ETCM_TrueColor, 80, 25}, {ETCM_16, 100, 30}, {ETCM_16, 0, 0}};
    for (const SCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << Case.m_Mode << ", terminal " << Case.m_TerminalColumns);
        TerminalModel Model(Case.m_TerminalColumns ? Case.m_TerminalColumns : kColumns,
                            Case.m_TerminalRows ? Case.m_TerminalRows : kRows);
        Model.Scribble('~', 5);
        TerminalPresenter Presenter;
        Presenter.SetColorMode(Case.m_Mode);
        Presenter.SetTerminalSize(Case.m_TerminalColumns, Case.m_TerminalRows);
        FrameMaker Maker(7);
        for (int Index = 0; Index < 150 && !testing::Test::HasFailure(); ++Index)
        {
            const SFrame Frame = Maker.Make(Index);
            Model.Feed(Present(Presenter, Frame));
            ExpectShows(Model, Frame, Case.m_Mode);
        }
        if (Case.m_TerminalColumns > kColumns)
        {
            EXPECT_EQ(Model.At(kColumns, 0).m_Char, ' ');
            EXPECT_EQ(Model.At(0, kRows).m_Char, ' ');
        }
    }
}

// An unchanged frame sends nothing at all; one changed cell sends only that cell.
TEST(TerminalPresenter, SendsOnlyWhatChanged)
{
    TerminalModel Model(kColumns, kRows);
    TerminalPresenter Presenter;
    SFrame Frame;
    Frame.Text(10, 5, "HELLO", 14);
    Model.Feed(Present(Presenter, Frame));
    EXPECT_EQ(Present(Presenter, Frame), "");

    Frame.Set(40, 12, '*', 14);
    const std::string Bytes = Present(Presenter, Frame);
    Model.Feed(Bytes);
    ExpectShows(Model, Frame, ETCM_16);
    EXPECT_EQ(Bytes, "\x1b[?2026h\x1b[13;41H*\x1b[?2026l");
}

// A blank whose foreground changed looks the same and is not sent; a blank on a new background is.
TEST(TerminalPresenter, ComparesBlanksByBackgroundOnly)
{
    TerminalModel Model(kColumns, kRows);
    TerminalPresenter Presenter;
    SFrame Frame;
    Model.Feed(Present(Presenter, Frame));

    Frame.Set(3, 3, ' ', 0x0C);
    Frame.Set(4, 3, 0, 0x07);
    EXPECT_EQ(Present(Presenter, Frame), "");

    Frame.Set(5, 3, ' ', 0x40);
    const std::string Bytes = Present(Presenter, Frame);
    Model.Feed(Bytes);
    ExpectShows(Model, Frame, ETCM_16);
    EXPECT_NE(Bytes.find("\x1b[41m "), std::string::npos) << Bytes;
}

// Colours are sent when they change, one side alone when the other is right, and a short gap of
// unchanged cells in the current colours is rewritten rather than jumped.
TEST(TerminalPresenter, KeepsColourChangesAndMovesShort)
{
    TerminalModel Model(kColumns, kRows);
    TerminalPresenter Presenter;
    SFrame Frame;
    Frame.Text(0, 0, "ab", 0x0A);
    Model.Feed(Present(Presenter, Frame));

    SFrame Next = Frame;
    Next.Set(0, 0, 'x', 0x0A);
    Next.Set(2, 0, 'y', 0x0A);
    Next.Set(3, 0, 'z', 0x0C);
    Next.Set(3, 1, 'w', 0x0C);
    const std::string Bytes = Present(Presenter, Next);
    Model.Feed(Bytes);
    ExpectShows(Model, Next, ETCM_16);
    EXPECT_EQ(Bytes, "\x1b[?2026h\x1b[Hxby\x1b[91mz\n\x1b[Dw\x1b[?2026l");
}

// After an invalidation (something else drew on the screen) the next present repaints every cell.
TEST(TerminalPresenter, RepaintsEverythingAfterInvalidate)
{
    TerminalModel Model(kColumns, kRows);
    TerminalPresenter Presenter;
    FrameMaker Maker(3);
    const SFrame Frame = Maker.Make(1);
    Model.Feed(Present(Presenter, Frame));
    Model.Scribble('%', 2);

    Presenter.Invalidate();
    const std::string Bytes = Present(Presenter, Frame);
    Model.Feed(Bytes);
    ExpectShows(Model, Frame, ETCM_16);
    const std::string Start = "\x1b[?2026h\x1b[0m\x1b[2J";
    EXPECT_EQ(Bytes.compare(0, Start.size(), Start), 0);
}

// A terminal smaller than the picture shows a centred request for a larger window, once; when it
// is large enough again the picture comes back whole.
TEST(TerminalPresenter, AsksForALargerWindow)
{
    TerminalModel Small(60, 20);
    TerminalPresenter Presenter;
    SFrame Frame;
    Frame.Text(0, 0, "PICTURE", 7);
    Presenter.SetTerminalSize(60, 20);
    Small.Feed(Present(Presenter, Frame));
    EXPECT_TRUE(Presenter.IsShowingSizeMessage());
    EXPECT_EQ(Small.m_Unknown, 0);
    const char* const Lines[] = {"Please make this window larger.", "The game needs 80 x 25 characters;",
                                 "this window has 60 x 20."};
    for (int Line = 0; Line < 3; ++Line)
    {
        const std::string Text = Lines[Line];
        const size_t Left = (60 - Text.size()) / 2;
        EXPECT_EQ(Small.Row(8 + Line), std::string(Left, ' ') + Text + std::string(60 - Left - Text.size(), ' '));
    }
    EXPECT_EQ(Small.Row(0).find("PICTURE"), std::string::npos);
    EXPECT_EQ(Present(Presenter, Frame), "");

    TerminalModel Large(80, 25);
    Large.Scribble('%', 1);
    Presenter.SetTerminalSize(80, 25);
    Large.Feed(Present(Presenter, Frame));
    EXPECT_FALSE(Presenter.IsShowingSizeMessage());
    ExpectShows(Large, Frame, ETCM_16);
}

// Centred on a larger terminal, the picture shows exactly right after every present, with nothing
// of it outside its place; a terminal one row short shows it without the spare bottom row, also
// centred across; the cursor's carriage returns and absolute moves count from the picture's edge.
TEST(TerminalPresenter, CentresThePictureAndLeavesOutSpareRows)
{
    struct SCase
    {
        int m_TerminalColumns;
        int m_TerminalRows;
        int m_Left;
        int m_Top;
        int m_Rows;
    };
    const SCase Cases[] = {{120, 40, 20, 7, 25}, {81, 26, 0, 0, 25}, {80, 24, 0, 0, 24}, {100, 24, 10, 0, 24},
                           {80, 25, 0, 0, 25}};
    for (const SCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "terminal " << Case.m_TerminalColumns << " x " << Case.m_TerminalRows);
        TerminalModel Model(Case.m_TerminalColumns, Case.m_TerminalRows);
        Model.Scribble('~', 5);
        TerminalPresenter Presenter;
        Presenter.SetCentred(true);
        Presenter.SetSpareRows(1);
        Presenter.SetTerminalSize(Case.m_TerminalColumns, Case.m_TerminalRows);
        FrameMaker Maker(11);
        for (int Index = 0; Index < 100 && !testing::Test::HasFailure(); ++Index)
        {
            const SFrame Frame = Maker.Make(Index);
            Model.Feed(Present(Presenter, Frame));
            ExpectShows(Model, Frame, ETCM_16, Case.m_Left, Case.m_Top, Case.m_Rows);
        }
        EXPECT_FALSE(Presenter.IsShowingSizeMessage());
        // Outside the picture the terminal was cleared.
        if (Case.m_Left > 0)
        {
            EXPECT_EQ(Model.At(Case.m_Left - 1, Case.m_Top).m_Char, ' ');
        }
        if (Case.m_Top > 0)
        {
            EXPECT_EQ(Model.At(Case.m_Left, Case.m_Top - 1).m_Char, ' ');
        }
    }
}

// A terminal smaller than the fewest rows and columns the picture needs asks for them (80 x 24 when
// one row is spare), with the hint line under the request.
TEST(TerminalPresenter, AsksForTheSmallestSizeThatPlays)
{
    const int Sizes[][2] = {{79, 24}, {80, 23}, {79, 40}};
    for (const auto& Size : Sizes)
    {
        SCOPED_TRACE(testing::Message() << "terminal " << Size[0] << " x " << Size[1]);
        TerminalModel Model(Size[0], Size[1]);
        TerminalPresenter Presenter;
        Presenter.SetCentred(true);
        Presenter.SetSpareRows(1);
        Presenter.SetSizeHint("Zoom the pane.");
        Presenter.SetTerminalSize(Size[0], Size[1]);
        SFrame Frame;
        Model.Feed(Present(Presenter, Frame));
        EXPECT_TRUE(Presenter.IsShowingSizeMessage());
        std::string Screen;
        for (int Row = 0; Row < Size[1]; ++Row)
            Screen += Model.Row(Row) + "\n";
        EXPECT_NE(Screen.find("The game needs 80 x 24 characters;"), std::string::npos) << Screen;
        EXPECT_NE(Screen.find("this window has " + std::to_string(Size[0]) + " x " + std::to_string(Size[1])),
                  std::string::npos) << Screen;
        EXPECT_NE(Screen.find("Zoom the pane."), std::string::npos) << Screen;
    }
}

// True colour uses the palette set, and a new palette repaints everything in it.
TEST(TerminalPresenter, TakesItsPalette)
{
    TerminalPresenter Presenter;
    Presenter.SetColorMode(ETCM_TrueColor);
    SFrame Frame;
    Frame.Text(36, 21, "Wave: 1", 9);
    EXPECT_NE(Present(Presenter, Frame).find("38;2;0;0;255"), std::string::npos);
    Presenter.SetPalette(kModernConsolePalette);
    const std::string Bytes = Present(Presenter, Frame);
    EXPECT_NE(Bytes.find("\x1b[2J"), std::string::npos);
    EXPECT_NE(Bytes.find("38;2;59;120;255"), std::string::npos);
    EXPECT_EQ(Bytes.find("38;2;0;0;255"), std::string::npos);
}

// Bytes that are not printable ASCII never reach the terminal as themselves.
TEST(TerminalPresenter, ShowsControlBytesAsQuestionMarks)
{
    TerminalModel Model(kColumns, kRows);
    TerminalPresenter Presenter;
    SFrame Frame;
    const char Bytes[] = {'\x1b', '\n', '\r', '\x07', '\x7f', char(0x9b), char(0xff), 'A'};
    for (int i = 0; i < int(sizeof(Bytes)); ++i)
        Frame.Set(i, 0, Bytes[i], 7);
    const std::string Sent = Present(Presenter, Frame);
    Model.Feed(Sent);
    EXPECT_EQ(Model.Row(0).substr(0, 8), "???????A");
    ExpectShows(Model, Frame, ETCM_16);
}
