// keyinputevent -- what the terminal input parser finds in the byte stream: key events, focus
// changes and the terminal's replies to queries.
//
// Keys are named by Windows virtual-key codes (letters by their upper-case code, 'W' is 87), so the
// polled keyboard above needs no table of its own. Modifiers use the terminal protocol's bit values
// with the Caps Lock and Num Lock bits removed.
#pragma once

enum EKeyInputEventType
{
    EKIET_Key,        // a key pressed, repeated or released
    EKIET_FocusIn,    // the terminal window gained focus
    EKIET_FocusOut,   // the terminal window lost focus: no held key can be trusted any more
    EKIET_Reply,      // a terminal's answer to a query, or a sequence nobody asked for
};

enum EKeyAction
{
    EKA_Press,
    EKA_Repeat,
    EKA_Release,
};

enum EKeyModifier
{
    EKM_Shift = 1,
    EKM_Alt   = 2,
    EKM_Ctrl  = 4,
    EKM_Super = 8,
    EKM_Hyper = 16,
    EKM_Meta  = 32,
};

// One control sequence the parser could not read as a key: CSI replies (device attributes, the
// keyboard flags, mode reports, cursor position) and string replies (OSC, DCS, APC).
struct SKeyInputReply
{
    static constexpr unsigned kMaxParams = 8;
    static constexpr unsigned kMaxText = 64;

    // '[' CSI, 'O' SS3, ']' OSC, 'P' DCS, '_' APC, '^' PM, 'X' SOS
    char     m_Introducer;
    // CSI: leading '<', '=', '>' or '?', else 0
    char     m_Private;
    // CSI: last byte from 0x20 to 0x2F ('$' in "$y"), else 0
    char     m_Intermediate;
    // CSI and SS3: the final byte
    char     m_Final;
    // CSI: parameters read (the first sub-parameter of each)
    unsigned m_ParamCount;
    // CSI: -1 where a parameter was left empty
    int      m_Params[kMaxParams];
    // strings: bytes kept in m_Text
    unsigned m_TextLength;
    // strings: the body, cut to kMaxText, zero-terminated
    char     m_Text[kMaxText + 1];
};

struct SKeyInputEvent
{
    EKeyInputEventType m_Type;
    // keys: 1 to 255
    unsigned           m_VirtualKey;
    // keys
    EKeyAction         m_Action;
    // keys: EKM_ bits held at the event
    unsigned           m_Modifiers;
    // keys: came as an escape sequence, the form that carries releases
    bool               m_Escaped;
    // keys: a win32-input-mode key record, which always has its release
    bool               m_Record;
    // replies
    SKeyInputReply     m_Reply;
};
