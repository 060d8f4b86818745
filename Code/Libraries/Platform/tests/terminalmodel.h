// terminalmodel -- a small terminal emulator for tests: applies the sequences the presenter and
// the terminal session send and keeps the resulting screen.
//
// It knows printable ASCII, CR, LF, CAN, cursor moves (H A B C D G), erase display (J), colours
// (m: 0, 30-37, 90-97, 40-47, 100-107, 39, 49, 38;2;r;g;b, 48;2;r;g;b) and private modes (? h/l,
// recorded). Auto-wrap is off and output processing is off, as the game sets them: writing the
// last column keeps the cursor there, and a line feed moves straight down (scrolling at the last
// row is counted). Anything else is counted as unknown, which tests treat as a fault.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

class TerminalModel
{
public:
    static const int kDefault = -1;      // the terminal's default colour
    static const int kRgb = 0x1000000;   // kRgb | r << 16 | g << 8 | b for true colour

    struct SCell
    {
        char m_Char = ' ';
        int  m_Foreground = kDefault;
        int  m_Background = kDefault;
    };

    TerminalModel(int Columns, int Rows) : m_Columns(Columns), m_Rows(Rows), m_Cells(size_t(Columns * Rows)) {}

    void Feed(const std::string& Bytes)
    {
        for (char Byte : Bytes)
            FeedByte((unsigned char)Byte);
    }

    // Fills every cell with a character in a colour, as if something else had drawn there.
    void Scribble(char Character, int Color)
    {
        for (SCell& Cell : m_Cells)
            Cell = SCell{Character, Color, Color};
    }

    const SCell& At(int X, int Y) const { return m_Cells[size_t(Y * m_Columns + X)]; }
    std::string  Row(int Y) const
    {
        std::string Text;
        for (int X = 0; X < m_Columns; ++X)
            Text += At(X, Y).m_Char;
        return Text;
    }

    int  m_Columns;
    int  m_Rows;
    int  m_CursorX = 0;
    int  m_CursorY = 0;
    int  m_Foreground = kDefault;
    int  m_Background = kDefault;
    int  m_Unknown = 0;          // sequences or bytes the model does not know
    int  m_Scrolls = 0;          // line feeds at the last row
    int  m_SyncDepth = 0;        // open synchronized-output blocks
    std::vector<std::string> m_PrivateModes;   // "?1049h", "?25l" ... in order

private:
    enum EState { ES_Ground, ES_Escape, ES_Csi };

    void FeedByte(unsigned char Byte)
    {
        switch (m_State)
        {
        case ES_Ground:
            if (Byte == 0x1B)
                m_State = ES_Escape;
            else if (Byte == '\r')
                m_CursorX = 0;
            else if (Byte == '\n')
                LineFeed();
            else if (Byte == 0x18)
                ;
            else if (Byte >= 32 && Byte < 127)
                Put(char(Byte));
            else
                ++m_Unknown;
            break;
        case ES_Escape:
            if (Byte == '[')
            {
                m_State = ES_Csi;
                m_Parameters.clear();
            }
            else
            {
                ++m_Unknown;
                m_State = ES_Ground;
            }
            break;
        case ES_Csi:
            if (Byte == 0x18)
            {
                m_State = ES_Ground;
            }
            else if (Byte >= 0x20 && Byte <= 0x3F)
            {
                m_Parameters += char(Byte);
            }
            else
            {
                m_State = ES_Ground;
                Finish(char(Byte));
            }
            break;
        }
    }

    void Put(char Character)
    {
        SCell& Cell = m_Cells[size_t(m_CursorY * m_Columns + m_CursorX)];
        Cell = SCell{Character, m_Foreground, m_Background};
        if (m_CursorX < m_Columns - 1)
            ++m_CursorX;
    }

    void LineFeed()
    {
        if (m_CursorY < m_Rows - 1)
            ++m_CursorY;
        else
            ++m_Scrolls;
    }

    std::vector<int> Numbers() const
    {
        std::vector<int> Values;
        std::string Current;
        for (char Character : m_Parameters + ";")
        {
            if (Character == ';')
            {
                Values.push_back(Current.empty() ? -1 : atoi(Current.c_str()));
                Current.clear();
            }
            else
            {
                Current += Character;
            }
        }
        return Values;
    }

    static int Clamp(int Value, int Low, int High) { return Value < Low ? Low : Value > High ? High : Value; }

    void Finish(char Final)
    {
        if (!m_Parameters.empty() && m_Parameters[0] == '?')
        {
            m_PrivateModes.push_back(m_Parameters + Final);
            if (m_Parameters == "?2026")
                m_SyncDepth += Final == 'h' ? 1 : -1;
            return;
        }
        std::vector<int> Values = Numbers();
        const int First = Values.empty() || Values[0] < 0 ? 1 : Values[0];
        switch (Final)
        {
        case 'H':
            m_CursorY = Clamp(First - 1, 0, m_Rows - 1);
            m_CursorX = Clamp((Values.size() > 1 && Values[1] > 0 ? Values[1] : 1) - 1, 0, m_Columns - 1);
            break;
        case 'A': m_CursorY = Clamp(m_CursorY - First, 0, m_Rows - 1); break;
        case 'B': m_CursorY = Clamp(m_CursorY + First, 0, m_Rows - 1); break;
        case 'C': m_CursorX = Clamp(m_CursorX + First, 0, m_Columns - 1); break;
        case 'D': m_CursorX = Clamp(m_CursorX - First, 0, m_Columns - 1); break;
        case 'G': m_CursorX = Clamp(First - 1, 0, m_Columns - 1); break;
        case 'J':
            if (Values.size() == 1 && Values[0] == 2)
                for (SCell& Cell : m_Cells)
                    Cell = SCell{' ', m_Foreground, m_Background};
            else
                ++m_Unknown;
            break;
        case 'm': Colors(Values); break;
        case 't': break;   // window operations: nothing to show
        default: ++m_Unknown; break;
        }
    }

    void Colors(const std::vector<int>& Values)
    {
        for (size_t i = 0; i < Values.size(); ++i)
        {
            const int Value = Values[i] < 0 ? 0 : Values[i];
            if (Value == 0)
                m_Foreground = m_Background = kDefault;
            else if (Value >= 30 && Value <= 37)
                m_Foreground = Value - 30;
            else if (Value >= 90 && Value <= 97)
                m_Foreground = Value - 90 + 8;
            else if (Value >= 40 && Value <= 47)
                m_Background = Value - 40;
            else if (Value >= 100 && Value <= 107)
                m_Background = Value - 100 + 8;
            else if (Value == 39)
                m_Foreground = kDefault;
            else if (Value == 49)
                m_Background = kDefault;
            else if ((Value == 38 || Value == 48) && i + 4 < Values.size() && Values[i + 1] == 2)
            {
                const int Rgb = kRgb | Values[i + 2] << 16 | Values[i + 3] << 8 | Values[i + 4];
                (Value == 38 ? m_Foreground : m_Background) = Rgb;
                i += 4;
            }
            else
                ++m_Unknown;
        }
    }

    std::vector<SCell> m_Cells;
    EState             m_State = ES_Ground;
    std::string        m_Parameters;
};
