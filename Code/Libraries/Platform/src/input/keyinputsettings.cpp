// keyinputsettings -- the tunable values of terminal key input, read from the environment.
#include "keyinputsettings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

// Reads a number of milliseconds in [Min, Max] into microseconds; leaves *pValue when unset or bad.
static void ReadMilliseconds(const char* pName, uint64_t Min, uint64_t Max, uint64_t* pValue)
{
    const char* pText = getenv(pName);
    if (!pText || !*pText)
        return;
    char* pEnd = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so an old error would
    // reject a good value.
    errno = 0;
    const unsigned long long Value = strtoull(pText, &pEnd, 10);
    // The whole text has to be a number, so "40ms" is refused. The '-' test is needed because
    // strtoull accepts a sign and wraps the result. An accepted 40 is stored as 40000.
    if (errno != 0 || *pEnd != 0 || pText[0] == '-' || Value < Min || Value > Max)
        return;
    *pValue = uint64_t(Value) * 1000;
}

static void ReadFactor(const char* pName, float Min, float Max, float* pValue)
{
    const char* pText = getenv(pName);
    if (!pText || !*pText)
        return;
    char* pEnd = nullptr;
    const float Value = strtof(pText, &pEnd);
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (*pEnd != 0 || !(Value >= Min && Value <= Max))
        return;
    *pValue = Value;
}

SKeyInputSettings ReadKeyInputSettings()
{
    SKeyInputSettings Settings;
    // An unknown name leaves the default mode in place without any message.
    if (const char* pMode = getenv("QUARNIX_KEYS"))
    {
        if (strcmp(pMode, "legacy") == 0)
            Settings.m_Mode = EKSM_Legacy;
        else if (strcmp(pMode, "kitty") == 0)
            Settings.m_Mode = EKSM_Kitty;
        else if (strcmp(pMode, "evdev") == 0)
            Settings.m_Mode = EKSM_Evdev;
        else if (strcmp(pMode, "win32") == 0)
            Settings.m_Mode = EKSM_Win32;
        else if (strcmp(pMode, "x11") == 0)
            Settings.m_Mode = EKSM_X11;
    }
    ReadMilliseconds("QUARNIX_KEYS_ESCAPE_MS", 1, 1000, &Settings.m_EscapeTimeoutUs);
    ReadMilliseconds("QUARNIX_KEYS_DETECT_MS", 1, 5000, &Settings.m_DetectTimeoutUs);
    ReadMilliseconds("QUARNIX_KEYS_HOLD_FIRST_MS", 1, 5000, &Settings.m_FirstHoldUs);
    ReadFactor("QUARNIX_KEYS_HOLD_FACTOR", 1.0f, 20.0f, &Settings.m_RepeatHoldFactor);
    ReadMilliseconds("QUARNIX_KEYS_HOLD_MIN_MS", 1, 5000, &Settings.m_MinRepeatHoldUs);
    ReadMilliseconds("QUARNIX_KEYS_HOLD_MAX_MS", 1, 5000, &Settings.m_MaxRepeatHoldUs);
    ReadMilliseconds("QUARNIX_KEYS_HOLD_SLACK_MS", 1, 1000, &Settings.m_HoldSlackUs);
    // The two limits are read independently and may cross: a minimum of 900 ms with a maximum of
    // 300 ms ends with both at 900 ms.
    if (Settings.m_MaxRepeatHoldUs < Settings.m_MinRepeatHoldUs)
        Settings.m_MaxRepeatHoldUs = Settings.m_MinRepeatHoldUs;
    const char* pDevice = getenv("QUARNIX_KEYS_EVDEV_DEVICE");
    if (pDevice && *pDevice)
        Settings.m_pEvdevDevice = pDevice;

    const char* pDisplay = getenv("DISPLAY");
    if (pDisplay && *pDisplay)
        Settings.m_pDisplayName = pDisplay;
    if (const char* pWindow = getenv("WINDOWID"))
    {
        char* pEnd = nullptr;
        const unsigned long Window = strtoul(pWindow, &pEnd, 10);
        // Only a complete decimal number is taken; "0x1f" stops at the 'x' and is ignored.
        if (*pWindow && *pEnd == 0)
            Settings.m_X11Window = Window;
    }
    // Being set is enough here, even to an empty value, unlike DISPLAY above.
    Settings.m_Wayland = getenv("WAYLAND_DISPLAY") != nullptr;
    Settings.m_OverSsh = getenv("SSH_CONNECTION") || getenv("SSH_CLIENT") || getenv("SSH_TTY");
    return Settings;
}

// Automatically only on a local X display with the terminal's window known or findable: a Wayland
// session without WINDOWID has a Wayland terminal, whose keys X never sees.
bool ShouldTryX11Keys(const SKeyInputSettings& Settings)
{
    // Without a display even an explicit x11 mode is turned down.
    if (!Settings.m_pDisplayName)
        return false;
    // An explicit request skips the ssh and Wayland checks below.
    if (Settings.m_Mode == EKSM_X11)
        return true;
    // On a local Wayland session that also has DISPLAY, a nonzero WINDOWID decides: with it X11 is
    // tried, without it not.
    return Settings.m_Mode == EKSM_Auto && !Settings.m_OverSsh && (Settings.m_X11Window || !Settings.m_Wayland);
}
