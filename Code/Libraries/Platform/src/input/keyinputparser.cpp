// keyinputparser -- turns the bytes a terminal sends into key events, focus changes and replies.
#include "keyinputparser.h"

#include "keyinputmap.h"

#include <cstring>

// Decodes terminal input with a state machine. Feed first lets Advance settle a partial sequence
// that has waited too long, then passes each byte to the handler of the current state. Handlers
// collect a sequence in buffers that Begin empties, and its final byte leads to a dispatch step
// that decodes what was collected. Results reach the sink during the call, with keys filtered by
// EmitKey. Time comes only from the caller, so Advance must also be called while no bytes arrive,
// or a lone ESC stays unreported.
static const unsigned char kEscape = 0x1B;
static const unsigned char kBell = 0x07;
static const char kPasteEnd[] = "\x1b[201~";
// Leaves out the terminating zero, so six bytes are matched.
static const unsigned kPasteEndLength = sizeof(kPasteEnd) - 1;

static const unsigned kMaxFields = 8;      // parameters read of one CSI sequence
static const unsigned kMaxSubFields = 4;   // colon-separated parts read of one parameter
static const int kMaxNumber = 9999999;     // numbers saturate here rather than overflow

// The parameters of one CSI sequence: fields split by ';', sub-fields by ':', -1 where empty.
struct SCsiFields
{
    char     m_Private;
    char     m_Intermediate;
    // Capped at kMaxFields, which equals SKeyInputReply::kMaxParams, so DispatchCsi can copy this
    // many values into a reply.
    unsigned m_Count;
    int      m_Value[kMaxFields][kMaxSubFields];
};

// Splits the parameter bytes; false when they break the sequence grammar.
static bool SplitCsiFields(const unsigned char* pBytes, unsigned Length, SCsiFields* pFields)
{
    pFields->m_Private = 0;
    pFields->m_Intermediate = 0;
    pFields->m_Count = 0;
    // Cells beyond the parameters received also become -1, so DispatchCsi can read any field
    // without checking m_Count.
    for (unsigned Field = 0; Field < kMaxFields; ++Field)
        for (unsigned Sub = 0; Sub < kMaxSubFields; ++Sub)
            pFields->m_Value[Field][Sub] = -1;

    unsigned Index = 0;
    if (Length > 0 && pBytes[0] >= '<' && pBytes[0] <= '?')
        pFields->m_Private = char(pBytes[Index++]);

    unsigned Field = 0;
    unsigned Sub = 0;
    bool AnyParameter = false;
    for (; Index < Length; ++Index)
    {
        const unsigned char Byte = pBytes[Index];
        if (Byte >= 0x20 && Byte <= 0x2F)
        {
            pFields->m_Intermediate = char(Byte);
            continue;
        }
        if (pFields->m_Intermediate)
            return false;   // parameters after an intermediate byte
        AnyParameter = true;
        if (Byte >= '0' && Byte <= '9')
        {
            // Surplus fields and sub-fields are still checked for grammar, but their digits are
            // dropped.
            if (Field < kMaxFields && Sub < kMaxSubFields)
            {
                int& Value = pFields->m_Value[Field][Sub];
                // The first digit turns the empty mark into a number, which keeps a written 0
                // distinct from a missing value.
                Value = Value < 0 ? 0 : Value;
                // The limit works out at 999999: that value followed by a 9 gives exactly 9999999,
                // while 1000000 or more saturates and stays there.
                Value = Value > (kMaxNumber - 9) / 10 ? kMaxNumber : Value * 10 + (Byte - '0');
            }
        }
        else if (Byte == ';')
        {
            ++Field;
            Sub = 0;
        }
        else if (Byte == ':')
            ++Sub;
        else
            return false;   // a second private marker
    }
    // The count is one more than the separators: "1;2" gives 2, and a lone ";" gives 2 empty
    // fields. Without parameter bytes it stays 0, which is how DispatchCsi recognises focus
    // changes and X10 mouse reports.
    if (AnyParameter)
        pFields->m_Count = Field + 1 < kMaxFields ? Field + 1 : kMaxFields;
    return true;
}

// The modifier bits of a protocol modifier field ("1 + bits"), lock keys removed.
static unsigned DecodeModifiers(int Value)
{
    if (Value < 1)
        return 0;
    // The mask keeps the six EKM_ bits. A field of 5 gives 4, Ctrl; 69 is Ctrl with Caps Lock, 68
    // before the mask, and also gives 4.
    return unsigned(Value - 1) & 63;
}

// The modifiers of a console key record's control-key state: right and left Alt 0x1 and 0x2,
// right and left Ctrl 0x4 and 0x8, Shift 0x10 (the lock and enhanced-key bits are left out).
static unsigned DecodeControlKeyState(unsigned State)
{
    // Both sides of a modifier fold into one bit: a state of 0x18 gives EKM_Ctrl and EKM_Shift.
    unsigned Modifiers = 0;
    if (State & 0x3)
        Modifiers |= EKM_Alt;
    if (State & 0xC)
        Modifiers |= EKM_Ctrl;
    if (State & 0x10)
        Modifiers |= EKM_Shift;
    return Modifiers;
}

// The event type sub-field: 1 press (also when absent), 2 repeat, 3 release; false otherwise.
static bool DecodeAction(int Value, EKeyAction* pAction)
{
    switch (Value)
    {
    case -1:
    case 1: *pAction = EKA_Press; return true;
    case 2: *pAction = EKA_Repeat; return true;
    case 3: *pAction = EKA_Release; return true;
    }
    return false;
}

KeyInputParser::KeyInputParser(uint64_t EscapeTimeoutUs)
    : m_EscapeTimeoutUs(EscapeTimeoutUs)
{
    m_Text[0] = 0;
}

void KeyInputParser::Feed(const unsigned char* pBytes, unsigned Length, uint64_t NowUs, IKeyInputSink& Sink)
{
    // Must run before the new bytes. With the default wait, an ESC read at 0 and a '[' read at
    // 50000 are two keys, not the start of a CSI sequence.
    Advance(NowUs, Sink);
    // All bytes of one call share this time, so no wait can run out between them.
    m_NowUs = NowUs;
    for (unsigned Index = 0; Index < Length; ++Index)
        ProcessByte(pBytes[Index], Sink);
}

void KeyInputParser::Advance(uint64_t NowUs, IKeyInputSink& Sink)
{
    // A time earlier than the last byte is ignored, because the unsigned subtraction below would
    // wrap to a huge wait and end the sequence at once.
    if (m_State == EPS_Ground || NowUs < m_LastByteUs)
        return;
    const uint64_t Waited = NowUs - m_LastByteUs;
    switch (m_State)
    {
    case EPS_Escape:
        if (Waited >= m_EscapeTimeoutUs)
        {
            m_State = EPS_Ground;
            EmitKey(EVK_Escape, EKA_Press, 0, false, Sink);
        }
        break;
    case EPS_String:
    case EPS_StringEscape:
        if (Waited >= kStringTimeoutUs)
            m_State = EPS_Ground;
        break;
    // Each pasted byte restarts this wait, so a long paste continues as long as its gaps stay
    // shorter than the limit.
    case EPS_Paste:
        if (Waited >= kPasteTimeoutUs)
            m_State = EPS_Ground;
        break;
    // Unfinished CSI, SS3, Linux function key and mouse sequences share the Escape wait but end
    // without an event.
    default:
        if (Waited >= m_EscapeTimeoutUs)
            m_State = EPS_Ground;
        break;
    }
}

// Setting the state is enough, since the buffers, match count and mouse count are set again on
// entry to the states that use them. Nothing is emitted, so a pending lone ESC is forgotten too.
void KeyInputParser::Reset()
{
    m_State = EPS_Ground;
}

bool KeyInputParser::IsWaiting() const
{
    return m_State != EPS_Ground;
}

bool KeyInputParser::IsInPaste() const
{
    return m_State == EPS_Paste;
}

// Used for states that start a fresh sequence. It leaves m_Introducer, m_PasteMatch and
// m_Remaining alone; whoever enters a state that needs one sets it.
void KeyInputParser::Begin(EParserState State)
{
    m_State = State;
    m_SequenceLength = 0;
    m_Overflow = false;
    m_TextLength = 0;
}

void KeyInputParser::ProcessByte(unsigned char Byte, IKeyInputSink& Sink)
{
    m_LastByteUs = m_NowUs;
    switch (m_State)
    {
    case EPS_Ground:        ProcessGroundByte(Byte, Sink); break;
    case EPS_Escape:        ProcessEscapeByte(Byte, Sink); break;
    case EPS_Csi:           ProcessCsiByte(Byte, Sink); break;
    case EPS_Ss3:           ProcessSs3Byte(Byte, Sink); break;
    case EPS_String:
    case EPS_StringEscape:  ProcessStringByte(Byte, Sink); break;
    case EPS_Paste:         ProcessPasteByte(Byte); break;
    case EPS_LinuxFunction:
        // Ground comes first because ProcessGroundByte may itself start an escape sequence, which
        // a later assignment would undo.
        m_State = EPS_Ground;
        if (Byte >= 'A' && Byte <= 'E')
            EmitKey(EVK_F1 + (Byte - 'A'), EKA_Press, 0, false, Sink);
        else
            ProcessGroundByte(Byte, Sink);
        break;
    case EPS_MouseBytes:
        if (Byte == kEscape)
        {
            Begin(EPS_Escape);   // a report cut short: the ESC starts whatever follows
            break;
        }
        if (--m_Remaining == 0)
            m_State = EPS_Ground;
        break;
    }
}

void KeyInputParser::ProcessGroundByte(unsigned char Byte, IKeyInputSink& Sink)
{
    if (Byte == kEscape)
    {
        Begin(EPS_Escape);
        return;
    }
    if (Byte >= 0x80)
        return;   // the rest of a UTF-8 character: text keys outside ASCII have no code here
    EmitLegacyByte(Byte, 0, Sink);
}

void KeyInputParser::ProcessEscapeByte(unsigned char Byte, IKeyInputSink& Sink)
{
    switch (Byte)
    {
    case '[': Begin(EPS_Csi); return;
    case 'O': Begin(EPS_Ss3); return;
    case ']':
    case 'P':
    case '_':
    case '^':
    case 'X':
        Begin(EPS_String);
        // Kept until the string ends: it decides whether a bell terminates the string and is
        // reported in the reply.
        m_Introducer = char(Byte);
        return;
    case kEscape:
        // ESC ESC: the first was the Escape key (a multiplexer may hold it back and send it
        // glued to the next sequence); the second starts over
        EmitKey(EVK_Escape, EKA_Press, 0, false, Sink);
        Begin(EPS_Escape);
        return;
    }
    m_State = EPS_Ground;
    // ESC before a non-ASCII byte counts as the Escape key, and the byte itself is dropped.
    if (Byte >= 0x80)
    {
        EmitKey(EVK_Escape, EKA_Press, 0, false, Sink);
        return;
    }
    // ESC then 'w' gives Alt+W; ESC then 0x17 gives Ctrl+Alt+W, as the byte's own modifiers are
    // added to Alt.
    EmitLegacyByte(Byte, EKM_Alt, Sink);
}

void KeyInputParser::ProcessCsiByte(unsigned char Byte, IKeyInputSink& Sink)
{
    if (Byte >= 0x20 && Byte <= 0x3F)
    {
        // An overlong sequence is still read up to its final byte, so its tail is not mistaken for
        // typed keys, and is then skipped whole.
        if (m_SequenceLength < kMaxSequence)
            m_Sequence[m_SequenceLength++] = Byte;
        else
            m_Overflow = true;
        return;
    }
    if (Byte >= 0x40 && Byte <= 0x7E)
    {
        // Must precede DispatchCsi, which may choose another state for a paste, a mouse report or
        // a Linux function key.
        m_State = EPS_Ground;
        if (!m_Overflow)
            DispatchCsi(Byte, Sink);
        return;
    }
    if (Byte == 0x7F)
        return;   // DEL is ignored inside a sequence
    if (Byte == kEscape)
    {
        Begin(EPS_Escape);
        return;
    }
    // a control byte or a non-ASCII byte cuts the sequence short and stands for itself
    m_State = EPS_Ground;
    ProcessGroundByte(Byte, Sink);
}

void KeyInputParser::ProcessSs3Byte(unsigned char Byte, IKeyInputSink& Sink)
{
    if (Byte >= '0' && Byte <= '9')
    {
        // an old form puts the modifier number between ESC O and the final
        if (m_SequenceLength < kMaxSequence)
            m_Sequence[m_SequenceLength++] = Byte;
        return;
    }
    if (Byte >= 0x40 && Byte <= 0x7E)
    {
        m_State = EPS_Ground;
        int Modifiers = 0;
        // Stopping at 1000 keeps the number below 10000 however many digits were stored. ESC O 5 P
        // gives 5, which decodes to Ctrl, so the key is Ctrl+F1.
        for (unsigned Index = 0; Index < m_SequenceLength && Modifiers < 1000; ++Index)
            Modifiers = Modifiers * 10 + (m_Sequence[Index] - '0');
        const unsigned VirtualKey = MapSs3FinalKey(char(Byte));
        if (VirtualKey)
            EmitKey(VirtualKey, EKA_Press, DecodeModifiers(Modifiers), false, Sink);
        return;
    }
    if (Byte == kEscape)
    {
        Begin(EPS_Escape);
        return;
    }
    m_State = EPS_Ground;
    ProcessGroundByte(Byte, Sink);
}

void KeyInputParser::ProcessStringByte(unsigned char Byte, IKeyInputSink& Sink)
{
    if (m_State == EPS_StringEscape)
    {
        if (Byte == '\\')
        {
            m_State = EPS_Ground;
            DispatchString(Sink);
            return;
        }
        // an ESC that is not a terminator abandons the string and starts a new sequence
        m_State = EPS_Escape;
        ProcessEscapeByte(Byte, Sink);
        return;
    }
    if (Byte == kEscape)
    {
        // Set directly rather than through Begin, which would discard the text collected so far.
        m_State = EPS_StringEscape;
        return;
    }
    // A bell ends only an OSC string; in the other kinds it is dropped below as a control byte.
    if (Byte == kBell && m_Introducer == ']')
    {
        m_State = EPS_Ground;
        DispatchString(Sink);
        return;
    }
    // Text past the limit is dropped while the string is still read to its terminator. m_Text has
    // one byte more than kMaxText, for the zero.
    if (Byte >= 0x20 && m_TextLength < SKeyInputReply::kMaxText)
        m_Text[m_TextLength++] = char(Byte);
}

void KeyInputParser::ProcessPasteByte(unsigned char Byte)
{
    if (Byte == (unsigned char)kPasteEnd[m_PasteMatch])
    {
        if (++m_PasteMatch == kPasteEndLength)
            m_State = EPS_Ground;
        return;
    }
    // ESC occurs only at the start of the terminator, so after a mismatch only a new ESC can begin
    // a match. In ESC [ ESC [201~ the second ESC restarts at 1 and the paste still ends.
    m_PasteMatch = Byte == kEscape ? 1 : 0;
}

void KeyInputParser::DispatchCsi(unsigned char Final, IKeyInputSink& Sink)
{
    SCsiFields Fields;
    if (!SplitCsiFields(m_Sequence, m_SequenceLength, &Fields))
        return;

    // A private marker or an intermediate byte rules out a key, so CSI ? 1 u becomes a reply
    // although its final is 'u'.
    if (!Fields.m_Private && !Fields.m_Intermediate)
    {
        // CSI 1;5:3 A has modifier field 5 and type 3, a release of Ctrl+Up. Missing fields read
        // as -1 and give a plain press.
        const unsigned Modifiers = DecodeModifiers(Fields.m_Value[1][0]);
        EKeyAction Action = EKA_Press;
        const bool ActionKnown = DecodeAction(Fields.m_Value[1][1], &Action);
        switch (Final)
        {
        case 'u':
        {
            // CSI code[:shifted[:base]] ; mods[:type] ; text u
            const int Code = Fields.m_Value[0][0];
            if (Code < 0 || !ActionKnown)
                return;
            unsigned VirtualKey = MapKittyKeyCode(unsigned(Code));
            // With 1094::119 the code has no mapping of its own, and base code 119, 'w', gives
            // virtual key 87.
            const int BaseCode = Fields.m_Value[0][2];
            // a non-Latin layout: the key's place on a US layout
            if (!VirtualKey && Code > 127 && BaseCode > 0)
                VirtualKey = MapKittyKeyCode(unsigned(BaseCode));
            if (VirtualKey)
                EmitKey(VirtualKey, Action, Modifiers, true, Sink);
            return;
        }
        case '~':
        {
            const int Number = Fields.m_Value[0][0];
            if (Number == 200)
            {
                m_State = EPS_Paste;
                // Begin does not clear this count, so a match left from an earlier paste would
                // otherwise carry over.
                m_PasteMatch = 0;
                return;
            }
            if (Number < 0 || !ActionKnown)
                return;
            const unsigned VirtualKey = MapTildeKeyNumber(unsigned(Number));
            if (VirtualKey)
                EmitKey(VirtualKey, Action, Modifiers, true, Sink);
            return;
        }
        // 'R' is left out on purpose of the key finals here, so it leaves the switch and becomes a
        // reply.
        case 'A': case 'B': case 'C': case 'D': case 'E': case 'F': case 'H':
        case 'P': case 'Q': case 'S':
            if (ActionKnown)
                EmitKey(MapCsiFinalKey(char(Final)), Action, Modifiers, true, Sink);
            return;
        case 'Z':   // back-tab
            EmitKey(EVK_Tab, EKA_Press, Modifiers | EKM_Shift, true, Sink);
            return;
        case '_':
        {
            // a win32-input-mode record: Vk ; Sc ; Uc ; Kd ; Cs ; Rc, empty fields 0 (Rc 1)
            const int Code = Fields.m_Value[0][0];
            const int ControlState = Fields.m_Value[4][0] < 0 ? 0 : Fields.m_Value[4][0];
            // The code is already a virtual key and needs no map. 87;17;119;1;8;1 is W pressed
            // with Ctrl; a Kd other than 1, even an empty one, is a release. Auto-repeat arrives
            // as further presses.
            if (Code > 0)
                EmitKey(unsigned(Code), Fields.m_Value[3][0] == 1 ? EKA_Press : EKA_Release,
                        DecodeControlKeyState(unsigned(ControlState)), true, Sink, true);
            return;
        }
        case 'I':
        case 'O':
            if (Fields.m_Count == 0)
            {
                EmitSimple(Final == 'I' ? EKIET_FocusIn : EKIET_FocusOut, Sink);
                return;
            }
            break;
        case 'M':
            if (Fields.m_Count == 0)
            {
                m_State = EPS_MouseBytes;   // an X10 mouse report: three raw bytes follow
                m_Remaining = 3;
                return;
            }
            break;
        case '[':
            if (Fields.m_Count == 0)
            {
                m_State = EPS_LinuxFunction;
                return;
            }
            break;
        }
    }

    // Reached by marked sequences, finals not handled above, and focus, mouse or '[' finals that
    // carried parameters.
    SKeyInputEvent Event;
    std::memset(&Event, 0, sizeof(Event));
    Event.m_Type = EKIET_Reply;
    SKeyInputReply& Reply = Event.m_Reply;
    Reply.m_Introducer = '[';
    Reply.m_Private = Fields.m_Private;
    Reply.m_Intermediate = Fields.m_Intermediate;
    Reply.m_Final = char(Final);
    Reply.m_ParamCount = Fields.m_Count;
    for (unsigned Field = 0; Field < Fields.m_Count; ++Field)
        Reply.m_Params[Field] = Fields.m_Value[Field][0];
    // The event is a local, so a sink that needs it after the call must copy it.
    Sink.OnKeyInput(Event);
}

void KeyInputParser::DispatchString(IKeyInputSink& Sink)
{
    SKeyInputEvent Event;
    std::memset(&Event, 0, sizeof(Event));
    Event.m_Type = EKIET_Reply;
    Event.m_Reply.m_Introducer = m_Introducer;
    Event.m_Reply.m_TextLength = m_TextLength;
    std::memcpy(Event.m_Reply.m_Text, m_Text, m_TextLength);
    Event.m_Reply.m_Text[m_TextLength] = 0;
    Sink.OnKeyInput(Event);
}

void KeyInputParser::EmitKey(unsigned VirtualKey, EKeyAction Action, unsigned Modifiers, bool Escaped, IKeyInputSink& Sink,
                             bool Record)
{
    // Drops keys the maps do not know, which come as 0, and record codes too large for the
    // 256-entry key tables.
    if (VirtualKey == 0 || VirtualKey > 255)
        return;
    SKeyInputEvent Event;
    std::memset(&Event, 0, sizeof(Event));
    Event.m_Type = EKIET_Key;
    Event.m_VirtualKey = VirtualKey;
    Event.m_Action = Action;
    Event.m_Modifiers = Modifiers;
    Event.m_Escaped = Escaped;
    Event.m_Record = Record;
    Sink.OnKeyInput(Event);
}

void KeyInputParser::EmitLegacyByte(unsigned char Byte, unsigned Modifiers, IKeyInputSink& Sink)
{
    // The map adds implied modifiers to the local copy, so it must run before EmitKey reads them:
    // 'W' after ESC leaves Alt and Shift set.
    const unsigned VirtualKey = MapLegacyByte(Byte, &Modifiers);
    EmitKey(VirtualKey, EKA_Press, Modifiers, false, Sink);
}

void KeyInputParser::EmitSimple(EKeyInputEventType Type, IKeyInputSink& Sink)
{
    SKeyInputEvent Event;
    std::memset(&Event, 0, sizeof(Event));
    Event.m_Type = Type;
    Sink.OnKeyInput(Event);
}
