// terminalmessagebox -- the Abort / Retry / Ignore box and the keys that answer it.
#include "terminalmessagebox.h"

#include <cstdlib>
#include <cstring>

// Turns raw terminal bytes into box keys and paints the question box into a caller's cell grid;
// the two halves share no state. Feed is a byte-at-a-time state machine whose state lives in the
// object, so a sequence may be split across reads; a finished CSI sequence goes to FinishSequence,
// which tells paste markers, releases and keys apart. ComposeMessageBox first measures the text,
// then wraps it with WrapLines, and last draws frame, caption, text, choices and hint through
// PutCell, which clips to the grid.
static const uint16_t kBoxAttribute = 0x1F;        // white on blue
static const uint16_t kCaptionAttribute = 0x1E;    // yellow on blue
static const uint16_t kHintAttribute = 0x17;       // light grey on blue
static const uint16_t kSelectedAttribute = 0x70;   // black on light grey
// Abort is offered as the box text names it, though it continues like Retry: no debugger break is offered.
static const char* const kChoiceLabels[EBC_Count] = {"[ Abort ]", "[ Retry ]", "[ Ignore ]"};
static const char kChoiceGap[] = "  ";
static const char kHint[] = "A, R, I, or arrows and Enter";
static const int kMaxBodyLines = 32;

//----------------------------------------------------------------------------------
// Keys
//----------------------------------------------------------------------------------
EBoxKey TerminalBoxInput::Feed(unsigned char Byte)
{
    switch (m_State)
    {
    case ES_Ground:
        if (Byte == 0x1B)
        {
            // Escape is recognised even inside a paste, because the paste's end marker is itself
            // an escape sequence. Nothing is reported yet: a lone Escape key and the start of an
            // arrow key look the same here.
            m_State = ES_Escape;
            return EBK_None;
        }
        // Pasted letters must not answer the box, so plain bytes are dropped until CSI 201~ clears
        // the flag.
        if (m_InPaste)
            return EBK_None;
        switch (Byte)
        {
        case 'a': case 'A': return EBK_Abort;
        case 'r': case 'R': return EBK_Retry;
        case 'i': case 'I': return EBK_Ignore;
        case '\r': case '\n': return EBK_Choose;
        case '\t': return EBK_Next;
        case 0x03: return EBK_Interrupt;
        default: return EBK_None;
        }
    case ES_Escape:
        if (Byte == '[')
        {
            m_State = ES_Csi;
            m_ParameterLength = 0;
        }
        else if (Byte == 'O')
        {
            m_State = ES_Ss3;
        }
        else if (Byte != 0x1B)
        {
            // The byte after the escape is swallowed with it, so Escape followed by 'a' does not
            // count as Abort. A second escape stays in this state and may still begin a sequence.
            m_State = ES_Ground;
        }
        return EBK_None;
    case ES_Csi:
        if (Byte >= 0x20 && Byte <= 0x3F)
        {
            // Keeps one place free for the terminating zero, so at most 31 characters are stored.
            // Later ones are dropped, but the sequence is still read to its final byte, so its
            // tail is not taken for typed letters.
            if (m_ParameterLength + 1 < sizeof(m_Parameters))
                m_Parameters[m_ParameterLength++] = char(Byte);
            return EBK_None;
        }
        // An escape in mid-sequence drops the unfinished one and starts another. It is below 0x40,
        // so the next test returns before FinishSequence sees it.
        m_State = Byte == 0x1B ? ES_Escape : ES_Ground;
        if (Byte < 0x40 || Byte > 0x7E)
            return EBK_None;
        m_Parameters[m_ParameterLength] = 0;
        return FinishSequence(char(Byte));
    case ES_Ss3:
        m_State = ES_Ground;
        // Only the paste end marker may act during a paste, and that is a CSI sequence, so these
        // keys are ignored.
        if (m_InPaste)
            return EBK_None;
        if (Byte == 'C')
            return EBK_Next;
        if (Byte == 'D')
            return EBK_Previous;
        if (Byte == 'M')
            return EBK_Choose;
        return EBK_None;
    }
    return EBK_None;
}

// Parameters "code[:alternates];modifiers[:event];text": a release has event type 3.
EBoxKey TerminalBoxInput::FinishSequence(char Final)
{
    const char* pParameters = m_Parameters;
    if (Final == '~' && strcmp(pParameters, "200") == 0)
    {
        m_InPaste = true;
        return EBK_None;
    }
    if (Final == '~' && strcmp(pParameters, "201") == 0)
    {
        m_InPaste = false;
        return EBK_None;
    }
    // No parameters at all is a plain key such as CSI C. A leading character that is not a digit,
    // as in CSI ?1u, marks a terminal reply and not a key.
    if (m_InPaste || (pParameters[0] && !(pParameters[0] >= '0' && pParameters[0] <= '9')))
        return EBK_None;

    const char* pModifiers = strchr(pParameters, ';');
    // The field holds the modifier bits plus one: "99;5" gives 5 - 1 = 4, the Ctrl bit. A missing
    // field means no modifiers.
    const int Modifiers = pModifiers ? atoi(pModifiers + 1) - 1 : 0;
    if (pModifiers)
    {
        const char* pEvent = strchr(pModifiers + 1, ':');
        const char* pNextField = strchr(pModifiers + 1, ';');
        // The colon counts as the event separator only inside the second field; one after the next
        // ';' belongs to the text field. "97;1:3" is the release of 'a' and is ignored, while
        // "97;1:1" goes on as a press.
        if (pEvent && (!pNextField || pEvent < pNextField) && atoi(pEvent + 1) == 3)
            return EBK_None;
    }

    switch (Final)
    {
    case 'C':
        return EBK_Next;
    case 'D':
        return EBK_Previous;
    case 'u':
        // An empty modifier field makes Modifiers -1, which has every bit set; the test for more
        // than 0 keeps that from passing as Ctrl.
        if (atoi(pParameters) == 'c' && Modifiers > 0 && (Modifiers & 4))
            return EBK_Interrupt;   // Ctrl+C
        switch (atoi(pParameters))
        {
        case 'a': return EBK_Abort;
        case 'r': return EBK_Retry;
        case 'i': return EBK_Ignore;
        case 13: case 57414: return EBK_Choose;   // Enter, keypad Enter
        case 9: return EBK_Next;                  // Tab
        default: return EBK_None;
        }
    default:
        return EBK_None;
    }
}

//----------------------------------------------------------------------------------
// Drawing
//----------------------------------------------------------------------------------
struct SBoxLine
{
    // Points into the caller's text and is not zero-terminated; it is valid only as long as that
    // text.
    const char* m_pText;
    int         m_Length;
};

// Splits the text at line breaks and wraps each line at the last space that keeps it within Width.
static int WrapLines(const char* pText, int Width, SBoxLine* pLines, int MaxLines)
{
    int Count = 0;
    const char* pLine = pText;
    while (*pLine && Count < MaxLines)
    {
        const char* pBreak = strchr(pLine, '\n');
        int Length = pBreak ? int(pBreak - pLine) : int(strlen(pLine));
        while (Length > Width && Count < MaxLines)
        {
            // Starts at Width itself, so a space just past a full line still counts. "hello world"
            // at width 7 steps back from index 7 to the space at 5, giving "hello" and then
            // "world".
            int Cut = Width;
            while (Cut > 0 && pLine[Cut] != ' ')
                --Cut;
            // A word longer than the line has no space to break at and is cut at the full width.
            // Width must be at least 1 for this to advance.
            if (Cut == 0)
                Cut = Width;
            pLines[Count++] = SBoxLine{pLine, Cut};
            // The spaces at the break are skipped, so the next line does not begin with them.
            while (Cut < Length && pLine[Cut] == ' ')
                ++Cut;
            pLine += Cut;
            Length -= Cut;
        }
        if (Count < MaxLines)
            pLines[Count++] = SBoxLine{pLine, Length};
        pLine += Length;
        if (*pLine == '\n')
            ++pLine;
    }
    return Count;
}

static void PutCell(SCharInfo* pCells, int Columns, int Rows, int X, int Y, char Character, uint16_t Attribute)
{
    // Clipping here lets the callers use a box larger than the grid, whose Left or Top may be
    // negative. The cast through unsigned char stops bytes from 0x80 up being sign-extended.
    if (X >= 0 && X < Columns && Y >= 0 && Y < Rows)
        pCells[Y * Columns + X] = SCharInfo{uint16_t((unsigned char)Character), Attribute};
}

static void PutText(SCharInfo* pCells, int Columns, int Rows, int X, int Y, const char* pText, int Length,
                    uint16_t Attribute)
{
    for (int i = 0; i < Length; ++i)
        PutCell(pCells, Columns, Rows, X + i, Y, pText[i], Attribute);
}

void ComposeMessageBox(SCharInfo* pCells, int Columns, int Rows, const char* pText, const char* pCaption,
                       int Selected)
{
    if (!pCells || Columns < 1 || Rows < 1)
        return;
    pText = pText ? pText : "";
    pCaption = pCaption ? pCaption : "";

    // Two gaps between three labels: 9 + 9 + 10 + 4 = 32 columns, which also holds the
    // 28-character hint.
    int ChoicesLength = 2 * int(strlen(kChoiceGap));
    for (const char* pLabel : kChoiceLabels)
        ChoicesLength += int(strlen(pLabel));

    // Width: the longest line, at least the choices and the caption, at most the screen.
    int InnerWidth = ChoicesLength;
    if (int(strlen(pCaption)) + 4 > InnerWidth)
        InnerWidth = int(strlen(pCaption)) + 4;
    for (const char* pLine = pText; *pLine;)
    {
        const char* pBreak = strchr(pLine, '\n');
        int Length = pBreak ? int(pBreak - pLine) : int(strlen(pLine));
        if (Length > InnerWidth)
            InnerWidth = Length;
        pLine += Length + (pBreak ? 1 : 0);
    }
    // The 4 columns are a border and a blank on either side. At least 1 is kept, as WrapLines
    // needs.
    if (InnerWidth > Columns - 4)
        InnerWidth = Columns - 4 > 1 ? Columns - 4 : 1;
    const int BoxWidth = InnerWidth + 4;

    // Height: borders, text, an empty line, the choices and the hint; text lines go first.
    SBoxLine Lines[kMaxBodyLines];
    int LineCount = WrapLines(pText, InnerWidth, Lines, kMaxBodyLines);
    // Trailing empty lines would only make the box taller and push real text out on a low screen.
    while (LineCount > 0 && Lines[LineCount - 1].m_Length == 0)
        --LineCount;
    const int FixedRows = 5;
    if (LineCount > Rows - FixedRows)
        LineCount = Rows - FixedRows > 0 ? Rows - FixedRows : 0;
    const int BoxHeight = LineCount + FixedRows;

    const int Left = (Columns - BoxWidth) / 2;
    const int Top = (Rows - BoxHeight) / 2;
    for (int Y = Top; Y < Top + BoxHeight; ++Y)
    {
        for (int X = Left; X < Left + BoxWidth; ++X)
        {
            const bool HorizontalEdge = Y == Top || Y == Top + BoxHeight - 1;
            const bool VerticalEdge = X == Left || X == Left + BoxWidth - 1;
            const char Character = HorizontalEdge && VerticalEdge ? '+' : HorizontalEdge ? '-' : VerticalEdge ? '|' : ' ';
            PutCell(pCells, Columns, Rows, X, Y, Character, kBoxAttribute);
        }
    }

    int CaptionLength = int(strlen(pCaption));
    // Leaves room for both corners and the blank on either side of the caption.
    if (CaptionLength > BoxWidth - 4)
        CaptionLength = BoxWidth - 4 > 0 ? BoxWidth - 4 : 0;
    if (CaptionLength > 0)
    {
        const int CaptionLeft = Left + (BoxWidth - CaptionLength - 2) / 2;
        PutCell(pCells, Columns, Rows, CaptionLeft, Top, ' ', kCaptionAttribute);
        PutText(pCells, Columns, Rows, CaptionLeft + 1, Top, pCaption, CaptionLength, kCaptionAttribute);
        PutCell(pCells, Columns, Rows, CaptionLeft + 1 + CaptionLength, Top, ' ', kCaptionAttribute);
    }

    for (int Line = 0; Line < LineCount; ++Line)
        PutText(pCells, Columns, Rows, Left + 2, Top + 1 + Line, Lines[Line].m_pText, Lines[Line].m_Length,
                kBoxAttribute);

    // With a 36-wide box on 80 columns, Left is 22 and the choices start at 24. With three text
    // lines on 24 rows, Top is 8, the text fills rows 9 to 11, the choices are on 13, the hint on
    // 14 and the border on 15.
    int X = Left + (BoxWidth - ChoicesLength) / 2;
    const int ChoicesRow = Top + 2 + LineCount;
    for (int Choice = 0; Choice < EBC_Count; ++Choice)
    {
        const int Length = int(strlen(kChoiceLabels[Choice]));
        PutText(pCells, Columns, Rows, X, ChoicesRow, kChoiceLabels[Choice], Length,
                Choice == Selected ? kSelectedAttribute : kBoxAttribute);
        X += Length + int(strlen(kChoiceGap));
    }
    const int HintLength = int(strlen(kHint));
    PutText(pCells, Columns, Rows, Left + (BoxWidth - HintLength) / 2, ChoicesRow + 1, kHint, HintLength,
            kHintAttribute);
}
