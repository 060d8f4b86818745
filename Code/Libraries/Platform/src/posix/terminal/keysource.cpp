// keysource -- the terminal's key-state source: chooses what answers for the keys (exact keys and
// the hold rule, the X11 key state, evdev) and makes each frame's snapshot of them.
#include "keysource.h"

#include "keyinputmap.h"
#include "platformtimer.h"
#include "writeall.h"
#include "x11display.h"

#include <csignal>

static uint64_t ReadMonotonicMicroseconds()
{
    return PlatformTimerToMicroseconds(PlatformTimerCounter());
}

static void RaiseSignal(int Signal)
{
    raise(Signal);
}

KeySource::KeySource(int InputFd, const SKeyInputSettings& Settings)
    : KeyProtocol(Settings)
    , m_Reader(InputFd)
    , m_Parser(Settings.m_EscapeTimeoutUs)
    , m_State(Settings)
{
    m_Signal = RaiseSignal;
    m_Clock = ReadMonotonicMicroseconds;
    if (Settings.m_Mode == EKSM_Evdev)
        m_UseEvdev = m_Evdev.Open(Settings.m_pEvdevDevice);
    if (ShouldTryX11Keys(Settings))
    {
        X11Display* pDisplay = X11Display::Open(Settings.m_pDisplayName, Settings.m_X11Window);
        if (pDisplay && (pDisplay->GetWindow() || Settings.m_Mode == EKSM_X11))
            UseX11Keymap(pDisplay);
        else
            delete pDisplay;
    }
}

KeySource::~KeySource()
{
    if (GetKeyStateSource() == this)
        SetKeyStateSource(nullptr);
    delete m_pX11;
}

void KeySource::UseX11Keymap(IX11Keymap* pKeymap)
{
    delete m_pX11;
    m_pX11 = pKeymap ? new X11KeyState(pKeymap) : nullptr;
    m_X11Trusted = true;
    m_X11Polled = false;
    if (m_pX11 && m_pX11->GetMappedKeys() == 0)
    {
        delete m_pX11;   // a keyboard mapping without a single key of ours: nothing to read
        m_pX11 = nullptr;
    }
}

bool KeySource::IsUsingX11() const
{
    const X11KeyState* pX11 = GetTrustedX11();
    return pX11 && pX11->IsReadable() && !IsReportingReleases() && !IsWin32ModeOn();
}

void KeySource::SetReplyHandler(KeyReplyHandler Handler, void* pContext)
{
    m_ReplyHandler = Handler;
    m_pReplyContext = pContext;
}

void KeySource::SetSignalFunction(KeySignalFunction Signal)
{
    m_Signal = Signal ? Signal : RaiseSignal;
}

void KeySource::SetClock(KeyClockFunction Clock)
{
    m_Clock = Clock ? Clock : ReadMonotonicMicroseconds;
}

//----------------------------------------------------------------------------------
// Polling
//----------------------------------------------------------------------------------

void KeySource::Poll()
{
    TakeInput();
    LatchFrame();
}

bool KeySource::IsKeyDown(unsigned VirtualKey) const
{
    if (m_UseEvdev)
        return m_Focused && m_Evdev.IsKeyDown(VirtualKey);
    return m_Frame.IsDown(VirtualKey);
}

void KeySource::TakeInput()
{
    m_NowUs = m_Clock();
    m_Reader.ReadWaiting(m_Parser, m_NowUs, *this);
    Settle();
}

// What this frame sees of each key: its state now, or a press that came and went since the last
// frame.
void KeySource::LatchFrame()
{
    if (m_pX11 && !m_X11Trusted)
    {
        delete m_pX11;   // X answers for no frame again: its display goes
        m_pX11 = nullptr;
    }
    const bool UseX11 = IsUsingX11();
    if (UseX11)
    {
        m_pX11->Poll();
        m_X11Polled = true;
    }
    if (UseX11 != m_LatchedX11)
    {
        // the other source counts its presses apart: none of them is owed to this frame
        m_LatchedX11 = UseX11;
        ForgetPresses();
    }
    for (unsigned Key = 0; Key < kNumVirtualKeys; ++Key)
    {
        if (UseX11)
            m_Frame.Step(Key, m_pX11->IsDown(Key), m_pX11->GetPressCount(Key));
        else
            m_Frame.Step(Key, m_State.IsDown(Key), m_State.GetPressCount(Key));
    }
}

// Every key up for the next frame, with no press owed from before now, counted by the source the
// last frame read.
void KeySource::ForgetPresses()
{
    const X11KeyState* pX11 = m_LatchedX11 ? GetTrustedX11() : nullptr;
    for (unsigned Key = 0; Key < kNumVirtualKeys; ++Key)
        m_Frame.Forget(Key, pX11 ? pX11->GetPressCount(Key) : m_State.GetPressCount(Key));
}

void KeySource::ReadKeys(SKeySnapshot& Keys) const
{
    ReadEachKey(*this, Keys);
}

void KeySource::FeedBytes(const unsigned char* pBytes, unsigned Length)
{
    m_NowUs = m_Clock();
    m_Parser.Feed(pBytes, Length, m_NowUs, *this);
    Settle();
}

// Ends what time ends (a lone Escape, an unanswered question, expired holds), then raises a
// signal a key asked for, once nothing of this poll is left half done.
void KeySource::Settle()
{
    m_Parser.Advance(m_NowUs, *this);
    Advance(m_NowUs);
    m_State.Update(m_NowUs);
    if (m_UseEvdev)
        m_Evdev.Poll();

    const int Signal = m_PendingSignal;
    m_PendingSignal = 0;
    if (Signal)
    {
        m_Signal(Signal);
        // back from a stop: releases were lost while the shell had the terminal
        if (Signal == SIGTSTP)
            ReleaseAllKeys();
    }
}

//----------------------------------------------------------------------------------
// Parsed input
//----------------------------------------------------------------------------------

void KeySource::OnKeyInput(const SKeyInputEvent& Event)
{
    switch (Event.m_Type)
    {
    case EKIET_Key:
        OnKey(Event);
        break;
    case EKIET_FocusIn:
        m_Focused = true;
        break;
    case EKIET_FocusOut:
        m_Focused = false;
        ReleaseAllKeys();
        break;
    case EKIET_Reply:
        // the push brought no releases: exact keys are guesses again
        if (OnProtocolReply(Event.m_Reply))
            m_State.ForgetExact(m_NowUs);
        if (m_ReplyHandler)
            m_ReplyHandler(Event.m_Reply, m_pReplyContext);
        break;
    }
}

void KeySource::OnKey(const SKeyInputEvent& Event)
{
    const unsigned VirtualKey = Event.m_VirtualKey;
    if (Event.m_Action == EKA_Release)
    {
        m_State.Release(VirtualKey);
        return;
    }

    // Under the protocol the escaped forms carry releases, and key records always do; plain bytes
    // never do, and the modifier bits of a plain byte are the only sign of a held modifier
    const bool Exact = Event.m_Record || (Event.m_Escaped && IsReportingReleases());
    // records repeat as further downs
    const bool Repeat = Event.m_Record && m_State.IsDown(VirtualKey);
    m_State.Press(VirtualKey, Exact, m_NowUs);
    if (!Exact)
    {
        if (Event.m_Modifiers & EKM_Shift)
            m_State.Press(EVK_Shift, false, m_NowUs);
        if (Event.m_Modifiers & EKM_Ctrl)
            m_State.Press(EVK_Control, false, m_NowUs);
        if (Event.m_Modifiers & EKM_Alt)
            m_State.Press(EVK_Alt, false, m_NowUs);
    }
    if (Event.m_Action != EKA_Press || Repeat)
        return;

    NoteX11Press(VirtualKey);
    m_Presses.Add(VirtualKey);

    // Ctrl+C and Ctrl+Z do what they do in a cooked terminal (Shift may ride along, nothing else)
    const unsigned Others = Event.m_Modifiers & ~unsigned(EKM_Shift);
    if (Others == EKM_Ctrl && VirtualKey == 'C')
        m_PendingSignal = SIGINT;
    else if (Others == EKM_Ctrl && VirtualKey == 'Z' && !m_PendingSignal)
        m_PendingSignal = SIGTSTP;
}

// A press the terminal sent while the X11 key state answers: X counts it too, unless X says the
// terminal's window has no focus while the terminal has the keys. Then X is wrong about which
// window is the terminal's, and the terminal's own keys answer from now on.
void KeySource::NoteX11Press(unsigned VirtualKey)
{
    if (!IsUsingX11() || !m_X11Polled)
        return;
    if (m_pX11->IsFocused() || !m_Focused)
        m_pX11->NotePress(VirtualKey);
    else
        m_X11Trusted = false;
}

//----------------------------------------------------------------------------------
// Protocol detection and screens
//----------------------------------------------------------------------------------

void KeySource::StartDetection()
{
    m_NowUs = m_Clock();
    StartAsking(m_NowUs);
}

bool KeySource::WaitForDetection()
{
    while (GetProtocolState() == EKPS_Asking && m_Reader.IsOpen())
    {
        const uint64_t LeftUs = GetTimeLeftUs(m_Clock());
        if (LeftUs == 0)
            break;
        WaitForInput(int((LeftUs + 999) / 1000));
        TakeInput();
    }
    StopAsking();
    return GetProtocolState() == EKPS_Present;
}

const char* KeySource::DescribeMode() const
{
    if (m_UseEvdev)
        return "input devices";
    if (IsWin32ModeOn())
        return "win32-input-mode";
    if (IsUsingX11())
        return "X11 key state";
    if (IsReportingReleases())
        return "keyboard protocol";
    if (GetProtocolState() == EKPS_Asking)
        return "asking the terminal";
    return "autorepeat hold";
}

bool KeySource::IsExact() const
{
    return m_UseEvdev || IsWin32ModeOn() || IsUsingX11() || IsReportingReleases();
}

void KeySource::OnScreenEntered()
{
    ReleaseAllKeys();
    EnterScreen();
}

void KeySource::OnScreenLeaving()
{
    LeaveScreen();
    ReleaseAllKeys();
}

void KeySource::Send(const char* pBytes, unsigned Length)
{
    WriteAll(m_Reader.GetFd(), pBytes, Length);
}

//----------------------------------------------------------------------------------
// Helpers for the terminal back-end
//----------------------------------------------------------------------------------

void KeySource::ReleaseAllKeys()
{
    m_State.ReleaseAll();
    ForgetPresses();   // presses before now are not owed to the next frame
}

bool KeySource::TakeKeyPress(unsigned* pVirtualKey)
{
    return m_Presses.Take(pVirtualKey);
}

bool KeySource::WaitForInput(int TimeoutMs)
{
    return m_Reader.WaitForInput(TimeoutMs);
}
