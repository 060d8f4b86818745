// keyprotocol -- asking the terminal for true presses and releases, and taking the answers in.
#include "keyprotocol.h"

#include "keyinputprotocol.h"

KeyProtocol::KeyProtocol(const SKeyInputSettings& Settings)
    : m_Mode(Settings.m_Mode), m_DetectTimeoutUs(Settings.m_DetectTimeoutUs)
{
}

void KeyProtocol::StartAsking(uint64_t NowUs)
{
    switch (m_Mode)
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
    m_AskedUs = NowUs;
    m_Win32Known = false;
    Send(kKeyProtocolQuery, sizeof(kKeyProtocolQuery) - 1);
}

void KeyProtocol::Advance(uint64_t NowUs)
{
    if (m_Protocol == EKPS_Asking && NowUs - m_AskedUs >= m_DetectTimeoutUs)
        m_Protocol = EKPS_Absent;
    UpdateWin32Mode();
}

bool KeyProtocol::OnProtocolReply(const SKeyInputReply& Reply)
{
    bool ReleasesRefused = false;
    if (Reply.m_Introducer == '[' && Reply.m_Private == '?' && !Reply.m_Intermediate)
    {
        if (Reply.m_Final == 'u')
        {
            const unsigned Flags =
                Reply.m_ParamCount > 0 && Reply.m_Params[0] > 0 ? unsigned(Reply.m_Params[0]) : 0;
            if (m_CheckPending)
            {
                // the answer to the check after a push: which flags took
                m_CheckPending = false;
                m_ActiveFlags = Flags;
                ReleasesRefused = !(Flags & kKeyProtocolReleaseFlag);
            }
            else if (m_Protocol != EKPS_Present && m_Mode != EKSM_Legacy)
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
    // 0: the mode is unknown there
    if (m_Mode == EKSM_Auto && Reply.m_Introducer == '[' && Reply.m_Private == '?' &&
        Reply.m_Intermediate == '$' && Reply.m_Final == 'y' && Reply.m_ParamCount >= 2 &&
        Reply.m_Params[0] == kWin32InputMode)
        m_Win32Known = Reply.m_Params[1] >= 1 && Reply.m_Params[1] <= 4;
    UpdateWin32Mode();
    return ReleasesRefused;
}

void KeyProtocol::StopAsking()
{
    if (m_Protocol == EKPS_Asking)
        m_Protocol = EKPS_Absent;
}

uint64_t KeyProtocol::GetTimeLeftUs(uint64_t NowUs) const
{
    const uint64_t Waited = NowUs - m_AskedUs;
    return Waited >= m_DetectTimeoutUs ? 0 : m_DetectTimeoutUs - Waited;
}

bool KeyProtocol::IsReportingReleases() const
{
    return m_Pushed && (m_ActiveFlags & kKeyProtocolReleaseFlag);
}

void KeyProtocol::EnterScreen()
{
    m_ScreenEntered = true;
    if (m_Protocol == EKPS_Present && !m_Pushed)
        PushProtocol();
    UpdateWin32Mode();
}

void KeyProtocol::LeaveScreen()
{
    m_ScreenEntered = false;
    if (m_Pushed)
        Send(kKeyProtocolPop, sizeof(kKeyProtocolPop) - 1);
    m_Pushed = 0;
    if (m_Win32On)
        Send(kWin32InputModeOff, sizeof(kWin32InputModeOff) - 1);
    m_Win32On = 0;
    m_CheckPending = false;
}

void KeyProtocol::PushProtocol()
{
    Send(kKeyProtocolPush, sizeof(kKeyProtocolPush) - 1);
    Send(kKeyProtocolCheck, sizeof(kKeyProtocolCheck) - 1);
    m_Pushed = 1;
    m_ActiveFlags = kKeyProtocolFlags;
    m_CheckPending = true;
}

// win32-input-mode goes on while the screen is up, where the terminal knows it and the keyboard
// protocol is settled absent (the protocol, where both are there, reads the same keys).
void KeyProtocol::UpdateWin32Mode()
{
    if (m_Win32On || !m_ScreenEntered || !m_Win32Known || m_Protocol == EKPS_Asking ||
        m_Protocol == EKPS_Present)
        return;
    Send(kWin32InputModeOn, sizeof(kWin32InputModeOn) - 1);
    m_Win32On = 1;
}
