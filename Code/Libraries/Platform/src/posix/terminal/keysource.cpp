// keysource -- the terminal's key-state source: reads the terminal's input and answers, for every
// virtual-key code, whether the key is held.
#include "keysource.h"

#include "keyinputmap.h"
#include "keyinputprotocol.h"
#include "platformtimer.h"
#include "writeall.h"
#include "x11display.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

static const unsigned kReadSize = 4096;
static const unsigned kMaxReadsPerPoll = 16;   // a flood of input is taken over several frames

static uint64_t ReadMonotonicMicroseconds()
{
    const uint64_t Frequency = PlatformTimerFrequency();
    const uint64_t Counter = PlatformTimerCounter();
    return Frequency >= 1000000 ? Counter / (Frequency / 1000000) : Counter * (1000000 / Frequency);
}

static void RaiseSignal(int Signal)
{
    raise(Signal);
}

KeySource::KeySource(int InputFd, const SKeyInputSettings& Settings)
    : m_Fd(InputFd)
    , m_Settings(Settings)
    , m_Parser(Settings.m_EscapeTimeoutUs)
    , m_State(Settings)
{
    m_Signal = RaiseSignal;
    m_Clock = ReadMonotonicMicroseconds;
    if (m_Settings.m_Mode == EKSM_Evdev)
        m_UseEvdev = m_Evdev.Open(m_Settings.m_pEvdevDevice);
    if (ShouldTryX11Keys(m_Settings))
    {
        X11Display* pDisplay = X11Display::Open(m_Settings.m_pDisplayName, m_Settings.m_X11Window);
        if (pDisplay && (pDisplay->GetWindow() || m_Settings.m_Mode == EKSM_X11))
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
    m_X11Polled = false;
    if (m_pX11 && m_pX11->GetMappedKeys() == 0)
    {
        delete m_pX11;   // a keyboard mapping without a single key of ours: nothing to read
        m_pX11 = nullptr;
    }
}

bool KeySource::IsUsingX11() const
{
    return m_pX11 && m_pX11->IsReadable() && !IsReportingReleases() && !m_Win32On;
}

void KeySource::SetWriteFunction(KeyInputWriteFunction Write, void* pContext)
{
    m_Write = Write;
    m_pWriteContext = pContext;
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
    ReadInput();
    Settle();
}

// What this frame sees of each key: its state now, or a press that came and went since the last frame.
void KeySource::LatchFrame()
{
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
    for (unsigned Key = 0; Key < kNumVirtualKeys; ++Key)
        m_Frame.Forget(Key, m_LatchedX11 && m_pX11 ? m_pX11->GetPressCount(Key) : m_State.GetPressCount(Key));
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

// Takes every byte already waiting, without blocking: poll says how much is there before each read.
void KeySource::ReadInput()
{
    unsigned char Buffer[kReadSize];
    for (unsigned Read = 0; Read < kMaxReadsPerPoll && m_InputOpen; ++Read)
    {
        pollfd Request = {m_Fd, POLLIN, 0};
        const int Ready = poll(&Request, 1, 0);
        if (Ready < 0 && errno == EINTR)
            continue;
        if (Ready <= 0)
            return;
        if (Request.revents & POLLNVAL)
        {
            m_InputOpen = false;
            return;
        }
        if (!(Request.revents & (POLLIN | POLLHUP | POLLERR)))
            return;
        const ssize_t Count = read(m_Fd, Buffer, sizeof(Buffer));
        if (Count > 0)
        {
            m_Parser.Feed(Buffer, unsigned(Count), m_NowUs, *this);
            continue;
        }
        if (Count < 0 && errno == EINTR)
            continue;
        if (Count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        m_InputOpen = false;   // end of input or a hung-up terminal: nothing more will come
    }
}

// Ends what time ends (a lone Escape, an unanswered question, expired holds), then raises a
// signal a key asked for, once nothing of this poll is left half done.
void KeySource::Settle()
{
    m_Parser.Advance(m_NowUs, *this);
    if (m_Protocol == EKPS_Asking && m_NowUs - m_AskedUs >= m_Settings.m_DetectTimeoutUs)
        m_Protocol = EKPS_Absent;
    UpdateWin32Mode();
    m_State.Update(m_NowUs);
    if (m_UseEvdev)
        m_Evdev.Poll();

    const int Signal = m_PendingSignal;
    m_PendingSignal = 0;
    if (Signal)
    {
        m_Signal(Signal);
        if (Signal == SIGTSTP)
            ReleaseAllKeys();   // back from a stop: releases were lost while the shell had the terminal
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
        OnReply(Event.m_Reply);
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
    const bool Repeat = Event.m_Record && m_State.IsDown(VirtualKey);   // records repeat as further downs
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

    if (IsUsingX11() && m_X11Polled)
    {
        if (m_pX11->IsFocused() || !m_Focused)
            m_pX11->NotePress(VirtualKey);
        else
        {
            // the terminal has the keys while X says its window has no focus: X is wrong about
            // which window is the terminal's, so the terminal's own keys answer from now on
            delete m_pX11;
            m_pX11 = nullptr;
        }
    }

    if (m_PressCount < kMaxPresses)
        m_Presses[(m_PressStart + m_PressCount++) % kMaxPresses] = VirtualKey;

    // Ctrl+C and Ctrl+Z do what they do in a cooked terminal (Shift may ride along, nothing else)
    const unsigned Others = Event.m_Modifiers & ~unsigned(EKM_Shift);
    if (Others == EKM_Ctrl && VirtualKey == 'C')
        m_PendingSignal = SIGINT;
    else if (Others == EKM_Ctrl && VirtualKey == 'Z' && !m_PendingSignal)
        m_PendingSignal = SIGTSTP;
}

void KeySource::OnReply(const SKeyInputReply& Reply)
{
    if (Reply.m_Introducer == '[' && Reply.m_Private == '?' && !Reply.m_Intermediate)
    {
        if (Reply.m_Final == 'u')
        {
            const unsigned Flags = Reply.m_ParamCount > 0 && Reply.m_Params[0] > 0 ? unsigned(Reply.m_Params[0]) : 0;
            if (m_CheckPending)
            {
                // the answer to the check after a push: which flags took
                m_CheckPending = false;
                m_ActiveFlags = Flags;
                if (!(Flags & kKeyProtocolReleaseFlag))
                    m_State.ForgetExact(m_NowUs);
            }
            else if (m_Protocol != EKPS_Present && m_Settings.m_Mode != EKSM_Legacy)
            {
                // an answer to the flags query means the protocol is there, even one arriving late
                m_Protocol = EKPS_Present;
                if (m_ScreenEntered && !m_Pushed)
                    PushProtocol();
            }
        }
        else if (Reply.m_Final == 'c' && m_Protocol == EKPS_Asking)
            m_Protocol = EKPS_Absent;   // device attributes without the flags before them
    }
    if (m_Settings.m_Mode == EKSM_Auto && Reply.m_Introducer == '[' && Reply.m_Private == '?' &&
        Reply.m_Intermediate == '$' && Reply.m_Final == 'y' && Reply.m_ParamCount >= 2 && Reply.m_Params[0] == kWin32InputMode)
        m_Win32Known = Reply.m_Params[1] >= 1 && Reply.m_Params[1] <= 4;   // 0: the mode is unknown there
    UpdateWin32Mode();
    if (m_ReplyHandler)
        m_ReplyHandler(Reply, m_pReplyContext);
}

//----------------------------------------------------------------------------------
// Protocol detection and screens
//----------------------------------------------------------------------------------

void KeySource::StartDetection()
{
    m_NowUs = m_Clock();
    switch (m_Settings.m_Mode)
    {
    case EKSM_Legacy:
        m_Protocol = EKPS_Absent;
        return;
    case EKSM_Win32:
        m_Protocol = EKPS_Absent;
        m_Win32Known = true;
        UpdateWin32Mode();
        return;
    case EKSM_Kitty:
        m_Protocol = EKPS_Present;
        if (m_ScreenEntered && !m_Pushed)
            PushProtocol();
        return;
    default:
        break;
    }
    m_Protocol = EKPS_Asking;
    m_AskedUs = m_NowUs;
    m_Win32Known = false;
    Write(kKeyProtocolQuery, sizeof(kKeyProtocolQuery) - 1);
}

bool KeySource::WaitForDetection()
{
    while (m_Protocol == EKPS_Asking && m_InputOpen)
    {
        const uint64_t Waited = m_Clock() - m_AskedUs;
        if (Waited >= m_Settings.m_DetectTimeoutUs)
            break;
        WaitForInput(int((m_Settings.m_DetectTimeoutUs - Waited + 999) / 1000));
        TakeInput();
    }
    if (m_Protocol == EKPS_Asking)
        m_Protocol = EKPS_Absent;
    return m_Protocol == EKPS_Present;
}

bool KeySource::IsReportingReleases() const
{
    return m_Pushed && (m_ActiveFlags & kKeyProtocolReleaseFlag);
}

const char* KeySource::DescribeMode() const
{
    if (m_UseEvdev)
        return "input devices";
    if (m_Win32On)
        return "win32-input-mode";
    if (IsUsingX11())
        return "X11 key state";
    if (IsReportingReleases())
        return "keyboard protocol";
    if (m_Protocol == EKPS_Asking)
        return "asking the terminal";
    return "autorepeat hold";
}

void KeySource::OnScreenEntered()
{
    m_ScreenEntered = true;
    ReleaseAllKeys();
    if (m_Protocol == EKPS_Present && !m_Pushed)
        PushProtocol();
    UpdateWin32Mode();
}

void KeySource::OnScreenLeaving()
{
    m_ScreenEntered = false;
    if (m_Pushed)
        Write(kKeyProtocolPop, sizeof(kKeyProtocolPop) - 1);
    m_Pushed = 0;
    if (m_Win32On)
        Write(kWin32InputModeOff, sizeof(kWin32InputModeOff) - 1);
    m_Win32On = 0;
    m_CheckPending = false;
    ReleaseAllKeys();
}

void KeySource::PushProtocol()
{
    Write(kKeyProtocolPush, sizeof(kKeyProtocolPush) - 1);
    Write(kKeyProtocolCheck, sizeof(kKeyProtocolCheck) - 1);
    m_Pushed = 1;
    m_ActiveFlags = kKeyProtocolFlags;
    m_CheckPending = true;
}

// win32-input-mode goes on while the screen is up, where the terminal knows it and the keyboard
// protocol is settled absent (the protocol, where both are there, reads the same keys).
void KeySource::UpdateWin32Mode()
{
    if (m_Win32On || !m_ScreenEntered || !m_Win32Known || m_Protocol == EKPS_Asking || m_Protocol == EKPS_Present)
        return;
    Write(kWin32InputModeOn, sizeof(kWin32InputModeOn) - 1);
    m_Win32On = 1;
}

void KeySource::Write(const char* pBytes, unsigned Length)
{
    if (m_Write)
    {
        m_Write(pBytes, Length, m_pWriteContext);
        return;
    }
    WriteAll(m_Fd, pBytes, Length);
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
    if (m_PressCount == 0)
        return false;
    *pVirtualKey = m_Presses[m_PressStart];
    m_PressStart = (m_PressStart + 1) % kMaxPresses;
    --m_PressCount;
    return true;
}

bool KeySource::WaitForInput(int TimeoutMs)
{
    if (!m_InputOpen)
        return false;
    pollfd Request = {m_Fd, POLLIN, 0};
    return poll(&Request, 1, TimeoutMs < 0 ? 0 : TimeoutMs) > 0;
}
