// terminalmessagebox -- a failed check's Abort / Retry / Ignore question as a box over the
// picture, and the keys that answer it.
//
// The box is centred in the cells it is drawn over: a caption in its top border, the report text
// (each line wrapped at spaces to the box's width; lines that do not fit the height are dropped
// from the end), the three choices with the selected one highlighted, and a line naming the keys.
// The key reader takes raw terminal bytes in any split: legacy bytes (a, r, i in either case,
// Enter, Tab, arrows as CSI or SS3, Ctrl+C as byte 3) and kitty keyboard protocol events (CSI 97u,
// CSI 114;1:1u, CSI 1;1:1C, CSI 99;5u ...), whose releases are ignored, as are pasted text, focus
// reports, terminal replies and any other sequence.
#pragma once

#include "platformconsole.h"

enum EBoxKey
{
    EBK_None,      // nothing completed yet, or a byte or sequence that means nothing here
    EBK_Abort,     // A
    EBK_Retry,     // R
    EBK_Ignore,    // I
    EBK_Previous,  // Left
    EBK_Next,      // Right or Tab
    EBK_Choose,    // Enter
    EBK_Interrupt, // Ctrl+C: the program ends, as it would during play
};

enum EBoxChoice
{
    EBC_Abort,
    EBC_Retry,
    EBC_Ignore,
    EBC_Count,
};

class TerminalBoxInput
{
public:
    EBoxKey Feed(unsigned char Byte);   // takes one input byte; returns the key it completes

private:
    EBoxKey FinishSequence(char Final);

    enum EState
    {
        ES_Ground,
        ES_Escape,
        ES_Csi,
        ES_Ss3,
    };
    EState   m_State = ES_Ground;
    bool     m_InPaste = false;
    char     m_Parameters[32] = {};
    unsigned m_ParameterLength = 0;
};

// Draws the box over the Columns x Rows cells; Selected is the highlighted EBoxChoice.
void ComposeMessageBox(SCharInfo* pCells, int Columns, int Rows, const char* pText, const char* pCaption,
                       int Selected);
