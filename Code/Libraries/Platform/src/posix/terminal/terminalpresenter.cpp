// terminalpresenter -- the fewest bytes that turn what a terminal shows into a new picture.
#include "terminalpresenter.h"

#include "formatdecimal.h"
#include "sizemessage.h"

// Compares a new picture with a remembered copy of the screen and appends escape sequences and
// glyphs for the cells that look different. Present decides between picture and size message, then
// for a differing cell runs AppendMove, AppendColors and the glyph byte, in that order. These
// share the tracked cursor and colours, which must match the terminal after the appended bytes, so
// the output has to reach it complete and in order. The setters call Invalidate when a value
// changes, and the next picture is then painted in full.
static const char kBeginSync[] = "\x1b[?2026h";
static const char kEndSync[] = "\x1b[?2026l";
static const char kResetAndClear[] = "\x1b[0m\x1b[2J";

// What a cell's character byte looks like on the terminal.
struct SGlyphTable
{
    unsigned char m_Glyphs[256];

    SGlyphTable()
    {
        // Control bytes become '?', so a cell can never move the cursor or start an escape
        // sequence.
        for (int i = 0; i < 256; ++i)
            m_Glyphs[i] = (i > 32 && i < 127) ? (unsigned char)i : (unsigned char)'?';
        m_Glyphs[0] = ' ';
        m_Glyphs[32] = ' ';
    }
};
static const SGlyphTable kGlyphTable;

// Short escape sequences are composed on the stack and compared by length.
struct SSequence
{
    // Put does not check this limit. The sequences stay short because line feeds and rewritten
    // gaps are used only where they cost no more than a numbered move.
    char     m_Bytes[48];
    unsigned m_Length = 0;

    void Put(char Byte) { m_Bytes[m_Length++] = Byte; }
    void PutText(const char* pText)
    {
        while (*pText)
            Put(*pText++);
    }
    void PutNumber(unsigned Value) { m_Length += FormatDecimal(m_Bytes + m_Length, sizeof(m_Bytes) - m_Length, Value); }
    // CSI n Final, leaving out a count of 1, which every terminal takes as the default.
    void PutRelative(unsigned Count, char Final)
    {
        PutText("\x1b[");
        if (Count != 1)
            PutNumber(Count);
        Put(Final);
    }
};

TerminalPresenter::TerminalPresenter()
{
}

TerminalPresenter::~TerminalPresenter()
{
    delete[] m_pShown;
}

void TerminalPresenter::SetColorMode(ETerminalColorMode Mode)
{
    // The remembered cells hold console attributes, not the bytes sent for them, so a comparison
    // alone would not notice that the same attribute now looks different.
    if (Mode != m_ColorMode)
        Invalidate();
    m_ColorMode = Mode;
}

void TerminalPresenter::SetPalette(const SRgb* pPalette)
{
    if (!pPalette)
        pPalette = kConsolePalette;
    // Only the pointer is compared: after changing the values in place, call Invalidate to have
    // them shown.
    if (pPalette != m_pPalette)
        Invalidate();
    m_pPalette = pPalette;
}

void TerminalPresenter::SetTerminalSize(int Columns, int Rows)
{
    // One negative side makes both 0, so the size is unknown as a whole.
    if (Columns < 0 || Rows < 0)
        Columns = Rows = 0;
    if (Columns != m_TerminalColumns || Rows != m_TerminalRows)
        Invalidate();
    m_TerminalColumns = Columns;
    m_TerminalRows = Rows;
}

void TerminalPresenter::SetCentred(bool Centred)
{
    if (Centred != m_Centred)
        Invalidate();
    m_Centred = Centred;
}

void TerminalPresenter::SetSpareRows(int Rows)
{
    if (Rows < 0)
        Rows = 0;
    if (Rows != m_SpareRows)
        Invalidate();
    m_SpareRows = Rows;
}

void TerminalPresenter::SetSizeHint(const char* pLine)
{
    if (pLine != m_pSizeHint)
        Invalidate();
    m_pSizeHint = pLine;
}

// The rows that may not be left out: at least one.
int TerminalPresenter::FewestRows(int Rows) const
{
    // With 3 spare rows a 25-row picture needs 22; with 30 spare rows it still needs 1.
    return m_SpareRows < Rows ? Rows - m_SpareRows : 1;
}

// All rows on a terminal tall enough (or of unknown size), else as many as it has, down to the
// fewest (a terminal shorter than that gets the size message).
int TerminalPresenter::VisibleRows(int Rows) const
{
    if (m_TerminalRows <= 0 || m_TerminalRows >= Rows)
        return Rows;
    // For 25 rows with 3 spare, a 23-row terminal gets 23. A 20-row one gets 22, more than it has,
    // which is how Present sees that it is too small.
    return m_TerminalRows >= FewestRows(Rows) ? m_TerminalRows : FewestRows(Rows);
}

void TerminalPresenter::Invalidate()
{
    // Forgetting the size message too makes Present send it again if the terminal is still too
    // small.
    m_ShownValid = false;
    m_ShowingSizeMessage = false;
    m_CursorX = m_CursorY = -1;
    m_Foreground = m_Background = -1;
}

bool TerminalPresenter::Present(const SCharInfo* pCells, int Columns, int Rows, ByteBuffer* pOut)
{
    if (!pCells || Columns < 1 || Rows < 1 || !pOut)
        return false;
    // Start lets Present take back the opening sequence, and BodyStart tells whether anything
    // followed it.
    const unsigned Start = pOut->GetSize();
    pOut->AppendText(kBeginSync);
    const unsigned BodyStart = pOut->GetSize();

    const int AllRows = Rows;
    Rows = VisibleRows(AllRows);
    const bool TooSmall = m_TerminalColumns > 0 && (Columns > m_TerminalColumns || Rows > m_TerminalRows);
    if (TooSmall)
    {
        // The message is sent once and then left standing, so later calls return false. Its clear
        // wipes the picture, hence the remembered cells become invalid.
        if (!m_ShowingSizeMessage)
        {
            AppendSizeMessage(Columns, FewestRows(AllRows), pOut);
            m_ShowingSizeMessage = true;
            m_ShownValid = false;
        }
    }
    else
    {
        if (m_ShowingSizeMessage || Columns != m_ShownColumns || Rows != m_ShownRows)
        {
            // The buffer depends only on the cell count: going from 80 x 25 to 100 x 20 keeps the
            // same 2000 entries. Their layout changes all the same, so they are marked invalid
            // below.
            if (Columns * Rows != m_ShownColumns * m_ShownRows)
            {
                delete[] m_pShown;
                m_pShown = new uint16_t[Columns * Rows];
            }
            m_ShownColumns = Columns;
            m_ShownRows = Rows;
            m_ShownValid = false;
            m_ShowingSizeMessage = false;
        }
        // An odd remainder goes to the right: 80 columns on 101 give a left margin of 10.
        m_Left = m_Centred && m_TerminalColumns > Columns ? (m_TerminalColumns - Columns) / 2 : 0;
        m_Top = m_Centred && m_TerminalRows > Rows ? (m_TerminalRows - Rows) / 2 : 0;

        const bool Full = !m_ShownValid;
        if (Full)
        {
            // The clear also wipes what lies outside the picture, which the cell loop never
            // writes. The reset leaves the terminal's default colours, which match no console
            // colour, so both sides count as unknown.
            pOut->AppendText(kResetAndClear);
            m_Foreground = m_Background = -1;
        }
        // The terminal's last column, counted from the picture's left edge.
        const int LastTerminalColumn = (m_TerminalColumns > 0 ? m_TerminalColumns : Columns) - 1 - m_Left;
        for (int Y = 0; Y < Rows; ++Y)
        {
            for (int X = 0; X < Columns; ++X)
            {
                const int Index = Y * Columns + X;
                const unsigned Glyph = kGlyphTable.m_Glyphs[pCells[Index].m_Char & 0xFF];
                const unsigned Attribute = pCells[Index].m_Attributes & 0xFF;
                const unsigned Shown = m_pShown[Index];
                if (!Full)
                {
                    if ((Glyph << 8 | Attribute) == Shown)
                        continue;
                    // Two blanks differ only by background, the high four bits: 0x17 and 0x1F give
                    // 0x08, masked to 0, so nothing is sent. The stored attribute then keeps its
                    // old foreground, which does no harm while the cell is blank.
                    if (Glyph == ' ' && (Shown >> 8) == ' ' && ((Attribute ^ Shown) & 0xF0) == 0)
                        continue;
                }
                // The move must come before the colours, because it may rewrite skipped cells in
                // the colours still set.
                AppendMove(pCells, Columns, X, Y, pOut);
                AppendColors(Glyph, Attribute, pOut);
                pOut->AppendByte(char(Glyph));
                m_pShown[Index] = uint16_t(Glyph << 8 | Attribute);
                // After the terminal's last column the cursor does not advance, so its column is
                // treated as unknown while its row stays known. An 80-column picture centred on
                // 100 has its last terminal column at 89, so writing column 79 leaves a known 80.
                m_CursorX = X < LastTerminalColumn ? X + 1 : -1;
            }
        }
        m_ShownValid = true;
    }

    // Without a body the opening sequence is removed again, leaving the caller's buffer as it was.
    if (pOut->GetSize() == BodyStart)
    {
        pOut->Truncate(Start);
        return false;
    }
    pOut->AppendText(kEndSync);
    return true;
}

// A centred request for a larger window, cut to what fits; nothing of the picture is shown.
void TerminalPresenter::AppendSizeMessage(int Columns, int Rows, ByteBuffer* pOut)
{
    const SizeMessage Message(m_TerminalColumns, m_TerminalRows, Columns, Rows, m_pSizeHint);
    pOut->AppendText(kResetAndClear);
    m_Foreground = m_Background = -1;
    for (int Line = 0; Line < Message.GetLineCount(); ++Line)
    {
        pOut->AppendText("\x1b[");
        // Terminal positions count from 1, the message's from 0.
        pOut->AppendNumber(unsigned(Message.GetRow(Line) + 1));
        pOut->AppendByte(';');
        pOut->AppendNumber(unsigned(Message.GetColumn(Line) + 1));
        pOut->AppendByte('H');
        pOut->Append(Message.GetText(Line), unsigned(Message.GetLength(Line)));
    }
    m_CursorX = m_CursorY = -1;
}

// Moves the cursor to the picture's cell (X, Y) by the shortest of the sequences that get there.
// On the cursor's own row a gap of unchanged cells that look the same in the current colours is
// simply rewritten. Absolute moves and carriage returns count in the terminal's columns and rows,
// from the picture's top-left cell at (m_Left, m_Top).
void TerminalPresenter::AppendMove(const SCharInfo* pCells, int Columns, int X, int Y, ByteBuffer* pOut)
{
    if (m_CursorX == X && m_CursorY == Y)
        return;

    const int TerminalX = X + m_Left;
    const int TerminalY = Y + m_Top;
    SSequence Best;
    // The absolute move is the fallback that needs no known position. Parameters equal to 1 are
    // left out where possible: the top-left cell is CSI H, and column 0 of row 4 is CSI 5H.
    Best.PutText("\x1b[");
    if (TerminalX > 0 || TerminalY > 0)
        Best.PutNumber(unsigned(TerminalY + 1));
    if (TerminalX > 0)
    {
        Best.Put(';');
        Best.PutNumber(unsigned(TerminalX + 1));
    }
    Best.Put('H');

    if (m_CursorY >= 0)
    {
        SSequence Vertical;
        const int Down = Y - m_CursorY;
        // Compares the line feeds with the length of CSI n B: 4 rows take 4 bytes either way and
        // use line feeds, 5 rows take CSI 5B. For one row the digit is left out, hence the 1 taken
        // off.
        if (Down > 0 && unsigned(Down) <= 3 + DecimalDigits(unsigned(Down)) - (Down == 1 ? 1 : 0))
            for (int i = 0; i < Down; ++i)
                Vertical.Put('\n');
        else if (Down > 0)
            Vertical.PutRelative(unsigned(Down), 'B');
        else if (Down < 0)
            Vertical.PutRelative(unsigned(-Down), 'A');

        // Candidate column moves after the vertical part.
        SSequence Horizontal;
        // Longer than any candidate, so the first one considered wins. The absolute column move is
        // considered every time, so this length never reaches the copy below.
        Horizontal.m_Length = 255;
        auto Consider = [&Horizontal](const SSequence& Candidate) {
            if (Candidate.m_Length < Horizontal.m_Length)
                Horizontal = Candidate;
        };
        if (m_CursorX == X)
            Consider(SSequence());
        if (TerminalX == 0)
        {
            SSequence Return;
            Return.Put('\r');
            Consider(Return);
        }
        SSequence Absolute;
        Absolute.PutRelative(unsigned(TerminalX + 1), 'G');
        Consider(Absolute);
        // Works even when the cursor's column is unknown, since the carriage return sets it to 0.
        if (TerminalX > 0)
        {
            SSequence ReturnForward;
            ReturnForward.Put('\r');
            ReturnForward.PutRelative(unsigned(TerminalX), 'C');
            Consider(ReturnForward);
        }
        if (m_CursorX >= 0 && X > m_CursorX)
        {
            SSequence Forward;
            Forward.PutRelative(unsigned(X - m_CursorX), 'C');
            Consider(Forward);

            const int Gap = X - m_CursorX;
            // Cells are visited left to right, so those between the cursor and X were found
            // unchanged and may be written again. A gap of 2 costs 2 bytes against 4 for CSI 2C.
            if (Down == 0 && unsigned(Gap) < Horizontal.m_Length && m_Background >= 0)
            {
                SSequence Rewrite;
                for (int Column = m_CursorX; Column < X; ++Column)
                {
                    const SCharInfo& Cell = pCells[Y * Columns + Column];
                    const unsigned Glyph = kGlyphTable.m_Glyphs[Cell.m_Char & 0xFF];
                    const int Foreground = Cell.m_Attributes & 0x0F;
                    const int Background = (Cell.m_Attributes >> 4) & 0x0F;
                    // A blank needs only the right background. Stopping early leaves Rewrite
                    // shorter than the gap, and the length test after the loop then rejects it.
                    if (Background != m_Background || (Glyph != ' ' && Foreground != m_Foreground))
                        break;
                    Rewrite.Put(char(Glyph));
                }
                if (Rewrite.m_Length == unsigned(Gap))
                    Consider(Rewrite);
            }
        }
        if (m_CursorX >= 0 && X < m_CursorX)
        {
            SSequence Back;
            Back.PutRelative(unsigned(m_CursorX - X), 'D');
            Consider(Back);
        }

        // The vertical part keeps the column, so the two parts simply add up. From the end of one
        // row to the start of the next this is a line feed and a carriage return, 2 bytes. On a
        // tie the absolute move stays.
        if (Vertical.m_Length + Horizontal.m_Length < Best.m_Length)
        {
            Best = Vertical;
            for (unsigned i = 0; i < Horizontal.m_Length; ++i)
                Best.Put(Horizontal.m_Bytes[i]);
        }
    }

    pOut->Append(Best.m_Bytes, Best.m_Length);
    m_CursorX = X;
    m_CursorY = Y;
}

// Sets the colours a cell needs: a blank needs only its background.
void TerminalPresenter::AppendColors(unsigned Glyph, unsigned Attribute, ByteBuffer* pOut)
{
    const int Foreground = int(Attribute & 0x0F);
    const int Background = int(Attribute >> 4);
    // Foregrounds of blanks are neither sent nor recorded, so a run of text with spaces in another
    // foreground causes no extra changes.
    const bool SetForeground = Glyph != ' ' && Foreground != m_Foreground;
    const bool SetBackground = Background != m_Background;
    if (!SetForeground && !SetBackground)
        return;
    char Parameters[48];
    unsigned Length = FormatColorParameters(m_ColorMode, SetForeground ? Foreground : -1,
                                            SetBackground ? Background : -1, Parameters, m_pPalette);
    pOut->AppendText("\x1b[");
    pOut->Append(Parameters, Length);
    pOut->AppendByte('m');
    // Only a side that was sent is recorded; the other still has its earlier colour on the
    // terminal.
    if (SetForeground)
        m_Foreground = Foreground;
    if (SetBackground)
        m_Background = Background;
}
