// keyprotocol -- what the terminal is asked so that it reports true presses and releases: the
// keyboard protocol and win32-input-mode, from the first question to the last pop.
//
//   StartAsking      asks for the protocol's flags, win32-input-mode and the device attributes
//                    (QUARNIX_KEYS=legacy, kitty or win32 settle it without asking)
//   OnProtocolReply  a flags answer means the protocol is there; device attributes alone, or no
//                    answer within QUARNIX_KEYS_DETECT_MS (Advance), mean it is not
//   EnterScreen      after entering the alternate screen: the flags are pushed (each screen keeps
//                    its own stack) and checked, or else win32-input-mode goes on where known
//   LeaveScreen      before leaving it: the flags popped, win32-input-mode off
//
// The bytes go out through Send, in the order the terminal must see them. A signal handler gives
// the terminal back with write() alone: if IsProtocolPushed(), it writes kKeyProtocolPop and calls
// NoteProtocolPopped(); if IsWin32ModeOn(), kWin32InputModeOff and NoteWin32ModeOff().
#pragma once

#include "keyinputevent.h"
#include "keyinputsettings.h"

#include <csignal>
#include <cstdint>

enum EKeyProtocolState
{
    EKPS_Unasked,   // StartDetection not called yet
    EKPS_Asking,    // queries sent, no answer yet
    EKPS_Absent,    // the terminal answered without the protocol, or did not answer in time
    EKPS_Present,   // the terminal answered the flags query
};

class KeyProtocol
{
public:
    explicit KeyProtocol(const SKeyInputSettings& Settings);
    virtual ~KeyProtocol() {}

    // asks the terminal, or settles it from the setting
    void StartAsking(uint64_t NowUs);
    // an unanswered question has its answer: absent; win32-input-mode on when due
    void Advance(uint64_t NowUs);
    // takes a reply in; true when a push turned out to bring no releases
    bool OnProtocolReply(const SKeyInputReply& Reply);
    // still asking: the protocol is absent
    void StopAsking();
    // after entering the alternate screen
    void EnterScreen();
    // before leaving it
    void LeaveScreen();
    EKeyProtocolState GetProtocolState() const { return m_Protocol; }
    // how much longer the question waits for its answer, 0 when its time is up
    uint64_t GetTimeLeftUs(uint64_t NowUs) const;
    // pushed and the terminal confirmed release events
    bool IsReportingReleases() const;
    // safe in a signal handler
    bool IsProtocolPushed() const { return m_Pushed != 0; }
    // safe in a signal handler, after it wrote kKeyProtocolPop
    void NoteProtocolPopped() { m_Pushed = 0; }
    // safe in a signal handler
    bool IsWin32ModeOn() const { return m_Win32On != 0; }
    // safe in a signal handler, after it wrote kWin32InputModeOff
    void NoteWin32ModeOff() { m_Win32On = 0; }

protected:
    // The bytes for the terminal, in order.
    virtual void Send(const char* pBytes, unsigned Length) = 0;

private:
    void PushProtocol();
    void UpdateWin32Mode();

    EKeySourceMode        m_Mode;
    uint64_t              m_DetectTimeoutUs;
    EKeyProtocolState     m_Protocol = EKPS_Unasked;
    uint64_t              m_AskedUs = 0;
    bool                  m_ScreenEntered = false;
    volatile sig_atomic_t m_Pushed = 0;
    // pushed; the reply to the flags check is still to come
    bool                  m_CheckPending = false;
    // flags the terminal reports in force
    unsigned              m_ActiveFlags = 0;
    // the terminal answered the win32-input-mode query (or the setting asks for it)
    bool                  m_Win32Known = false;
    volatile sig_atomic_t m_Win32On = 0;
};
