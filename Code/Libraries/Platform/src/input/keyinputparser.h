// keyinputparser -- turns the bytes a terminal sends into key events, focus changes and replies.
//
// The parser is a pure function of the bytes and the times they were read at: it owns no file,
// reads no clock and allocates nothing, so any byte stream can be fed to it in any pieces. It reads:
//
//   plain bytes              text and control keys of the legacy encoding ('w', 'W', Ctrl+W = 0x17)
//   ESC x                    Alt+x; a lone ESC is the Escape key once no byte follows in time
//   CSI ... u / ~ / A..S     key events of the keyboard protocol and the legacy function keys
//   CSI Vk;Sc;Uc;Kd;Cs;Rc _  win32-input-mode key records: a virtual-key code going down or up
//   SS3 x                    cursor and keypad keys in application mode
//   CSI I, CSI O             focus in, focus out
//   CSI 200~ ... CSI 201~    a bracketed paste, dropped whole: a paste is not key presses
//   other CSI, OSC, DCS ...  terminal replies and unknown sequences, handed on as replies
//
// A sequence split across reads is kept until it ends. A sequence that stops arriving is dropped
// after a short wait (a lone ESC then becomes the Escape key), so a stray byte can never hold the
// parser. Malformed sequences are skipped; a control byte inside a sequence ends it and counts as
// itself, so Ctrl+C always gets through. Without the protocol a few Alt combinations look like
// the start of a sequence and are lost: Alt+[ and Alt+O (dropped after the Escape wait), and
// Alt+], Alt+P, Alt+X, Alt+^, Alt+_ (which open a string and swallow the keys of the next 250 ms).
// "CSI row ; col R" is always a cursor position report, never Ctrl+F3.
#pragma once

#include "keyinputsink.h"

#include <cstdint>

class KeyInputParser
{
public:
    // wait for a byte after ESC before it counts as the Escape key
    static constexpr uint64_t kDefaultEscapeTimeoutUs = 40000;
    // a string reply that stops arriving is dropped after this
    static constexpr uint64_t kStringTimeoutUs = 250000;
    // a paste whose end never comes stops being dropped after this
    static constexpr uint64_t kPasteTimeoutUs = 1000000;

    explicit KeyInputParser(uint64_t EscapeTimeoutUs = kDefaultEscapeTimeoutUs);

    // parses bytes read at NowUs (microseconds)
    void Feed(const unsigned char* pBytes, unsigned Length, uint64_t NowUs, IKeyInputSink& Sink);
    // settles a partial sequence whose wait is over
    void Advance(uint64_t NowUs, IKeyInputSink& Sink);
    // forgets any partial sequence
    void Reset();
    // true while a partial sequence is held
    bool IsWaiting() const;
    // true between the start and the end of a bracketed paste
    bool IsInPaste() const;

private:
    enum EParserState
    {
        EPS_Ground,
        EPS_Escape,           // after ESC
        EPS_Csi,              // after ESC [
        EPS_Ss3,              // after ESC O
        EPS_String,           // inside OSC, DCS, APC, PM or SOS
        EPS_StringEscape,     // ESC inside a string: the start of its terminator
        EPS_LinuxFunction,    // after ESC [ [ (the Linux console's F1 to F5)
        EPS_MouseBytes,       // the three raw bytes after ESC [ M
        EPS_Paste,            // inside a bracketed paste
    };

    // parameter and intermediate bytes kept of one sequence
    static constexpr unsigned kMaxSequence = 64;

    void ProcessByte(unsigned char Byte, IKeyInputSink& Sink);
    void ProcessGroundByte(unsigned char Byte, IKeyInputSink& Sink);
    void ProcessEscapeByte(unsigned char Byte, IKeyInputSink& Sink);
    void ProcessCsiByte(unsigned char Byte, IKeyInputSink& Sink);
    void ProcessSs3Byte(unsigned char Byte, IKeyInputSink& Sink);
    void ProcessStringByte(unsigned char Byte, IKeyInputSink& Sink);
    void ProcessPasteByte(unsigned char Byte);
    void DispatchCsi(unsigned char Final, IKeyInputSink& Sink);
    void DispatchString(IKeyInputSink& Sink);
    void EmitKey(unsigned VirtualKey, EKeyAction Action, unsigned Modifiers, bool Escaped, IKeyInputSink& Sink,
                 bool Record = false);
    void EmitLegacyByte(unsigned char Byte, unsigned Modifiers, IKeyInputSink& Sink);
    void EmitSimple(EKeyInputEventType Type, IKeyInputSink& Sink);
    void Begin(EParserState State);

    uint64_t      m_EscapeTimeoutUs;
    EParserState  m_State = EPS_Ground;
    uint64_t      m_LastByteUs = 0;             // when the held partial sequence last grew
    unsigned char m_Sequence[kMaxSequence];     // CSI parameters and intermediates, SS3 digits
    unsigned      m_SequenceLength = 0;
    bool          m_Overflow = false;           // the sequence outgrew m_Sequence: skip it
    char          m_Introducer = 0;             // the string kind: ']', 'P', '_', '^' or 'X'
    char          m_Text[SKeyInputReply::kMaxText + 1];
    unsigned      m_TextLength = 0;
    unsigned      m_Remaining = 0;              // raw mouse bytes still to skip
    unsigned      m_PasteMatch = 0;             // bytes of the paste terminator matched so far
    uint64_t      m_NowUs = 0;                  // time of the bytes being parsed
};
