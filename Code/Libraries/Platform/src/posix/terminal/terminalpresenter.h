// terminalpresenter -- the fewest bytes that turn what a terminal shows into a new picture.
//
// The presenter remembers what the terminal shows (each cell's glyph and attribute), where its
// cursor is and which colours are set, and for each new picture appends only what differs:
//   - cells are compared by what they look like: a blank's foreground is invisible, so two blanks
//     on the same background are equal;
//   - the cursor moves by the shortest sequence that gets there (absolute, relative, carriage
//     return, line feeds, or rewriting a short gap of unchanged cells in the current colours);
//   - colours are sent only when they change, one side alone when the other is already right;
//   - the whole picture is wrapped in synchronized output (CSI ? 2026 h ... l), and a picture
//     with no change adds nothing at all.
// It expects output processing off (a line feed moves straight down) and auto-wrap off (writing
// the last column keeps the cursor there). The picture sits at the terminal's top-left, or in its
// middle when centred. A terminal short of the picture's spare bottom rows (none unless set) shows
// the picture without them; a terminal smaller still gets a centred message asking for a larger
// window instead, naming the size needed, with an optional hint line below it.
// Bytes 33 to 126 are shown as themselves, 0 and 32 as a blank, any other byte as '?'.
// Allocates only when the picture size changes.
#pragma once

#include "bytebuffer.h"
#include "platformconsole.h"
#include "terminalcolors.h"

#include <cstdint>

class TerminalPresenter
{
public:
    TerminalPresenter();
    ~TerminalPresenter();

    // a change repaints everything
    void SetColorMode(ETerminalColorMode Mode);
    // true colour's 16 values (default kConsolePalette, kept, not copied); a change repaints
    void SetPalette(const SRgb* pPalette);
    // 0 x 0 for unknown (taken as large enough); a change repaints everything
    void SetTerminalSize(int Columns, int Rows);
    // a larger terminal shows the picture in its middle (default: top-left); repaints
    void SetCentred(bool Centred);
    // bottom rows a terminal too short for them may leave out (default 0); repaints
    void SetSpareRows(int Rows);
    // a line under the request for a larger window (kept, not copied); null: none
    void SetSizeHint(const char* pLine);
    // the screen is unknown now: the next present repaints everything
    void Invalidate();
    // appends the bytes; false when nothing changed
    bool Present(const SCharInfo* pCells, int Columns, int Rows, ByteBuffer* pOut);

    ETerminalColorMode GetColorMode() const { return m_ColorMode; }
    // the last present asked for a larger window
    bool IsShowingSizeMessage() const { return m_ShowingSizeMessage; }

private:
    TerminalPresenter(const TerminalPresenter&) = delete;
    TerminalPresenter& operator=(const TerminalPresenter&) = delete;

    void AppendSizeMessage(int Columns, int Rows, ByteBuffer* pOut);
    int  FewestRows(int Rows) const;
    int  VisibleRows(int Rows) const;
    void AppendMove(const SCharInfo* pCells, int Columns, int X, int Y, ByteBuffer* pOut);
    void AppendColors(unsigned Glyph, unsigned Attribute, ByteBuffer* pOut);

    // glyph << 8 | attribute per cell of the picture on screen
    uint16_t*          m_pShown = nullptr;
    int                m_ShownColumns = 0;
    int                m_ShownRows = 0;
    bool               m_ShownValid = false;   // m_pShown matches the screen
    bool               m_ShowingSizeMessage = false;
    int                m_TerminalColumns = 0;
    int                m_TerminalRows = 0;
    bool               m_Centred = false;
    int                m_SpareRows = 0;
    const char*        m_pSizeHint = nullptr;
    // terminal column and row of the picture's top-left cell
    int                m_Left = 0;
    int                m_Top = 0;
    int                m_CursorX = -1;          // -1: unknown
    int                m_CursorY = -1;
    int                m_Foreground = -1;       // console colour set on the terminal, -1: unknown
    int                m_Background = -1;
    ETerminalColorMode m_ColorMode = ETCM_16;
    const SRgb*        m_pPalette = kConsolePalette;
};
