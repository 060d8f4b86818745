// keysource -- the terminal's key-state source: reads the terminal's input and answers, for every
// virtual-key code, whether the key is held.
//
// Where the terminal speaks the keyboard protocol, presses and releases give the true held state
// (Control alone included). Else, on a local X display with the terminal's window known, the X
// server's key state gives it while that window has the focus (x11keystate.h); should the terminal
// send a key while X says the window has no focus, X is wrong about the window and the terminal's
// keys are used from then on. Elsewhere a key is held from its first byte until a hold time after
// its last autorepeat byte (see keyinputstate.h for the rule and its limits). With
// QUARNIX_KEYS=evdev the Linux input devices give the state instead, while the terminal is
// focused. The terminal's input is always read, for Ctrl+C, Ctrl+Z, focus and replies.
//
// Use by the terminal back-end, which owns the terminal (raw mode, screens, signals):
//
//   KeySource Keys(TtyFd, ReadKeyInputSettings());
//   Keys.SetWriteFunction(Write, pContext);        // optional: else written to TtyFd
//   Keys.StartDetection();                         // sends kKeyProtocolQuery
//   Keys.WaitForDetection();                       // up to QUARNIX_KEYS_DETECT_MS (optional: Poll settles it too)
//   SetKeyStateSource(&Keys);
//   ... enter the alternate screen ...  Keys.OnScreenEntered();      // pushes the flags when supported
//   ... before leaving it ...           Keys.OnScreenLeaving();      // pops them
//
// In a signal handler (write() only): if IsProtocolPushed(), write kKeyProtocolPop, then call
// NoteProtocolPopped(); if IsWin32ModeOn(), write kWin32InputModeOff, then call NoteWin32ModeOff().
// After a resume call OnScreenEntered() again (it pushes and clears held keys).
//
// Where the terminal knows win32-input-mode and not the keyboard protocol (Windows Terminal before
// the protocol, also through ssh), the mode is turned on with the screen and every key comes as a
// record of its down and up: exact keys again.
//
// Ctrl+C and Ctrl+Z arrive as keys in raw mode: at the end of the Poll that reads them the source
// raises SIGINT or SIGTSTP, whose handlers restore the terminal. Poll never blocks: it takes every
// byte already waiting and returns. Poll is the frame's read: a press seen by it shows for one
// frame even when its release came in the same read (FeedBytes and WaitForDetection take input
// without making a frame).
#pragma once

#include "evdevkeysource.h"
#include "x11keystate.h"
#include "keyframelatch.h"
#include "keyinputparser.h"
#include "keyinputsettings.h"
#include "keyinputsink.h"
#include "keyinputstate.h"
#include "platformkeys.h"

#include <csignal>
#include <cstdint>

typedef void (*KeyInputWriteFunction)(const char* pBytes, unsigned Length, void* pContext);
typedef void (*KeyReplyHandler)(const SKeyInputReply& Reply, void* pContext);
typedef void (*KeySignalFunction)(int Signal);
typedef uint64_t (*KeyClockFunction)();

enum EKeyProtocolState
{
    EKPS_Unasked,   // StartDetection not called yet
    EKPS_Asking,    // queries sent, no answer yet
    EKPS_Absent,    // the terminal answered without the protocol, or did not answer in time
    EKPS_Present,   // the terminal answered the flags query
};

class KeySource : public IKeyStateSource, private IKeyInputSink
{
public:
    KeySource(int InputFd, const SKeyInputSettings& Settings);
    ~KeySource() override;

    void Poll() override;                                   // one frame's read: all waiting input, timeouts settled, the frame's keys latched; never blocks
    bool IsKeyDown(unsigned VirtualKey) const override;     // down at the last Poll (a press since the Poll before counts, see keyframelatch.h)
    void ReadKeys(SKeySnapshot& Keys) const override;       // every key at once, as IsKeyDown answers

    void SetWriteFunction(KeyInputWriteFunction Write, void* pContext);   // where queries and flags go (null: the input fd)
    void SetReplyHandler(KeyReplyHandler Handler, void* pContext);       // receives every terminal reply (DA1, mode and cursor reports ...)
    void SetSignalFunction(KeySignalFunction Signal);                    // what Ctrl+C and Ctrl+Z do (null: raise)
    void SetClock(KeyClockFunction Clock);                               // microsecond clock (null: the monotonic timer)

    void StartDetection();                    // asks the terminal about the protocol (or settles it from QUARNIX_KEYS)
    bool WaitForDetection();                  // blocks until answered or QUARNIX_KEYS_DETECT_MS passed; true when present
    EKeyProtocolState GetProtocolState() const { return m_Protocol; }
    bool IsReportingReleases() const;         // pushed and the terminal confirmed release events
    const char* DescribeMode() const;         // "keyboard protocol", "autorepeat hold", "input devices" ...

    void OnScreenEntered();                   // after entering the alternate screen: push the flags if supported; all keys up
    void OnScreenLeaving();                   // before leaving it: pop the flags if pushed; all keys up
    bool IsProtocolPushed() const { return m_Pushed != 0; }   // safe in a signal handler
    void NoteProtocolPopped() { m_Pushed = 0; }               // safe in a signal handler, after it wrote kKeyProtocolPop
    bool IsWin32ModeOn() const { return m_Win32On != 0; }     // safe in a signal handler
    void NoteWin32ModeOff() { m_Win32On = 0; }                // safe in a signal handler, after it wrote kWin32InputModeOff

    void UseX11Keymap(IX11Keymap* pKeymap);                 // takes key state from this display while focused (takes ownership; null: none)
    bool IsUsingX11() const;                                // the X11 key state answers (no protocol or records, X still trusted)

    void ReleaseAllKeys();                                  // every key up now (focus lost, resumed after a stop)
    void FeedBytes(const unsigned char* pBytes, unsigned Length);   // input read by someone else, as if Poll had read it
    bool TakeKeyPress(unsigned* pVirtualKey);               // the oldest press not taken yet (for a blocking question box)
    bool WaitForInput(int TimeoutMs);                       // blocks until input is waiting or the time passed; true when waiting

private:
    static constexpr unsigned kMaxPresses = 16;

    KeySource(const KeySource&) = delete;
    KeySource& operator=(const KeySource&) = delete;

    void OnKeyInput(const SKeyInputEvent& Event) override;
    void OnKey(const SKeyInputEvent& Event);
    void OnReply(const SKeyInputReply& Reply);
    void ReadInput();
    void Settle();
    void TakeInput();
    void LatchFrame();
    void ForgetPresses();
    void PushProtocol();
    void UpdateWin32Mode();
    void Write(const char* pBytes, unsigned Length);

    int                   m_Fd;
    bool                  m_InputOpen = true;
    SKeyInputSettings     m_Settings;
    KeyInputParser        m_Parser;
    KeyInputState         m_State;
    KeyFrameLatch         m_Frame;
    EvdevKeySource        m_Evdev;
    bool                  m_UseEvdev = false;
    X11KeyState*          m_pX11 = nullptr;
    bool                  m_X11Polled = false;      // the X11 state has been read at least once
    bool                  m_LatchedX11 = false;     // the last frame's keys came from the X11 state
    KeyInputWriteFunction m_Write = nullptr;
    void*                 m_pWriteContext = nullptr;
    KeyReplyHandler       m_ReplyHandler = nullptr;
    void*                 m_pReplyContext = nullptr;
    KeySignalFunction     m_Signal = nullptr;
    KeyClockFunction      m_Clock = nullptr;
    uint64_t              m_NowUs = 0;

    EKeyProtocolState     m_Protocol = EKPS_Unasked;
    uint64_t              m_AskedUs = 0;
    bool                  m_ScreenEntered = false;
    volatile sig_atomic_t m_Pushed = 0;
    bool                  m_CheckPending = false;   // pushed; the reply to the flags check is still to come
    unsigned              m_ActiveFlags = 0;        // flags the terminal reports in force
    bool                  m_Win32Known = false;     // the terminal answered the win32-input-mode query (or the setting asks for it)
    volatile sig_atomic_t m_Win32On = 0;
    bool                  m_Focused = true;
    int                   m_PendingSignal = 0;

    unsigned              m_Presses[kMaxPresses];
    unsigned              m_PressStart = 0;
    unsigned              m_PressCount = 0;
};
