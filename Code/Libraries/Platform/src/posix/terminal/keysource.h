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
// The pieces: keybytereader takes the waiting bytes, keyinputparser turns them into events,
// keyprotocol negotiates the keyboard protocol and win32-input-mode (bytes out through Send), and
// this class chooses what answers for the keys: the protocol's or the records' exact keys and the
// hold rule in one KeyInputState, the X11 key state, or evdev; keyframelatch makes each frame's
// snapshot. The terminal reaches it through terminalkeys (the ITerminalInput of terminalinput.h).
//
//   KeySource Keys(TtyFd, ReadKeyInputSettings());  // its bytes go to TtyFd (Send overrides)
//   Keys.StartDetection();                          // sends kKeyProtocolQuery
//   Keys.WaitForDetection();                        // up to QUARNIX_KEYS_DETECT_MS (or: Poll)
//   SetKeyStateSource(&Keys);
//   ... enter the alternate screen ...  Keys.OnScreenEntered();   // pushes the flags if known
//   ... before leaving it ...           Keys.OnScreenLeaving();   // pops them
//
// In a signal handler (write() only), see keyprotocol.h. After a resume call OnScreenEntered()
// again (it pushes and clears held keys).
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
#include "keybytereader.h"
#include "keyframelatch.h"
#include "keyinputparser.h"
#include "keyinputsettings.h"
#include "keyinputsink.h"
#include "keyinputstate.h"
#include "keypressqueue.h"
#include "keyprotocol.h"
#include "platformkeys.h"
#include "x11keystate.h"

#include <cstdint>

typedef void (*KeyReplyHandler)(const SKeyInputReply& Reply, void* pContext);
typedef void (*KeySignalFunction)(int Signal);
typedef uint64_t (*KeyClockFunction)();

class KeySource : public IKeyStateSource, public KeyProtocol, private IKeyInputSink
{
public:
    KeySource(int InputFd, const SKeyInputSettings& Settings);
    ~KeySource() override;

    // one frame's read: all waiting input, timeouts settled, the frame's keys latched; never blocks
    void Poll() override;
    // down at the last Poll (a press since the Poll before counts, see keyframelatch.h)
    bool IsKeyDown(unsigned VirtualKey) const override;
    void ReadKeys(SKeySnapshot& Keys) const override;   // every key at once, as IsKeyDown answers

    // receives every terminal reply (DA1, mode and cursor reports ...)
    void SetReplyHandler(KeyReplyHandler Handler, void* pContext);
    // what Ctrl+C and Ctrl+Z do (null: raise)
    void SetSignalFunction(KeySignalFunction Signal);
    // microsecond clock (null: the monotonic timer)
    void SetClock(KeyClockFunction Clock);

    // asks the terminal about the protocol (or settles it from QUARNIX_KEYS)
    void StartDetection();
    // blocks until answered or QUARNIX_KEYS_DETECT_MS passed; true when present
    bool WaitForDetection();
    // "keyboard protocol", "autorepeat hold", "input devices" ...
    const char* DescribeMode() const;
    // keys are down exactly while held: every mode but the hold rule
    bool IsExact() const;

    // after entering the alternate screen: push the flags if supported; all keys up
    void OnScreenEntered();
    // before leaving it: pop the flags if pushed; all keys up
    void OnScreenLeaving();

    // takes key state from this display while focused (takes ownership; null: none)
    void UseX11Keymap(IX11Keymap* pKeymap);
    // the X11 key state answers (no protocol or records, X still trusted)
    bool IsUsingX11() const;

    // every key up now (focus lost, resumed after a stop)
    void ReleaseAllKeys();
    // input read by someone else, as if Poll had read it
    void FeedBytes(const unsigned char* pBytes, unsigned Length);
    // the oldest press not taken yet (for a blocking question box)
    bool TakeKeyPress(unsigned* pVirtualKey);
    // blocks until input is waiting or the time passed; true when waiting
    bool WaitForInput(int TimeoutMs);

protected:
    // The bytes for the terminal (queries, flags), in order: here written to the input descriptor.
    void Send(const char* pBytes, unsigned Length) override;

private:
    KeySource(const KeySource&) = delete;
    KeySource& operator=(const KeySource&) = delete;

    void OnKeyInput(const SKeyInputEvent& Event) override;
    void OnKey(const SKeyInputEvent& Event);
    void NoteX11Press(unsigned VirtualKey);
    void Settle();
    void TakeInput();
    void LatchFrame();
    void ForgetPresses();
    X11KeyState* GetTrustedX11() const { return m_X11Trusted ? m_pX11 : nullptr; }

    KeyByteReader         m_Reader;
    KeyInputParser        m_Parser;
    KeyInputState         m_State;
    KeyFrameLatch         m_Frame;
    EvdevKeySource        m_Evdev;
    bool                  m_UseEvdev = false;
    X11KeyState*          m_pX11 = nullptr;
    // false once the terminal sent a key while X said its window had no focus
    bool                  m_X11Trusted = true;
    // the X11 state has been read at least once
    bool                  m_X11Polled = false;
    // the last frame's keys came from the X11 state
    bool                  m_LatchedX11 = false;
    KeyReplyHandler       m_ReplyHandler = nullptr;
    void*                 m_pReplyContext = nullptr;
    KeySignalFunction     m_Signal = nullptr;
    KeyClockFunction      m_Clock = nullptr;
    uint64_t              m_NowUs = 0;
    bool                  m_Focused = true;
    int                   m_PendingSignal = 0;
    KeyPressQueue         m_Presses;
};
