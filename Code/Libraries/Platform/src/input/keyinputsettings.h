// keyinputsettings -- the tunable values of terminal key input, read from the environment.
//
//   QUARNIX_KEYS                  auto (default): the X11 key state where the terminal's window is
//                                 known on a local X display, else the keyboard protocol or
//                                 win32-input-mode where the terminal answers for one, else held
//                                 keys guessed from autorepeat; legacy: always guess; kitty: push
//                                 the protocol without asking; win32: turn win32-input-mode on
//                                 without asking; x11: the X11 key state even without a known
//                                 window (focus then cannot be checked); evdev: read the Linux
//                                 input devices (every window's keys; never over ssh)
//   QUARNIX_KEYS_ESCAPE_MS        wait after a lone ESC byte before it is the Escape key (40)
//   QUARNIX_KEYS_DETECT_MS        wait for the terminal's answers at start-up (300)
//   QUARNIX_KEYS_HOLD_FIRST_MS    a key without releases is down this long after its first byte (550)
//   QUARNIX_KEYS_HOLD_FACTOR      once autorepeat runs, down this many repeat gaps after the last byte (2.5)
//   QUARNIX_KEYS_HOLD_MIN_MS      ... but at least this long (60)
//   QUARNIX_KEYS_HOLD_MAX_MS      ... and at most this long (150)
//   QUARNIX_KEYS_HOLD_SLACK_MS    once the terminal's autorepeat is learned: holds last its delay or
//                                 gap plus this much (40; covers bytes read once a frame)
//   QUARNIX_KEYS_EVDEV_DEVICE     evdev: one device to read (default: every keyboard in /dev/input)
//
// The X11 key state also reads DISPLAY, WINDOWID (the terminal's window, set by xterm, Konsole,
// VTE terminals, kitty and others on X11), WAYLAND_DISPLAY and the ssh variables SSH_CONNECTION,
// SSH_CLIENT and SSH_TTY (over ssh the display would be the wrong machine's).
//
// A value that is missing or does not read as a number in range keeps its default.
#pragma once

#include <cstdint>

enum EKeySourceMode
{
    EKSM_Auto,
    EKSM_Legacy,
    EKSM_Kitty,
    EKSM_Evdev,
    EKSM_Win32,
    EKSM_X11,
};

struct SKeyInputSettings
{
    EKeySourceMode m_Mode = EKSM_Auto;
    uint64_t       m_EscapeTimeoutUs = 40000;
    uint64_t       m_DetectTimeoutUs = 300000;
    uint64_t       m_FirstHoldUs = 550000;
    float          m_RepeatHoldFactor = 2.5f;
    uint64_t       m_MinRepeatHoldUs = 60000;
    uint64_t       m_MaxRepeatHoldUs = 150000;
    uint64_t       m_HoldSlackUs = 40000;
    const char*    m_pEvdevDevice = nullptr;   // null: scan /dev/input
    const char*    m_pDisplayName = nullptr;   // DISPLAY, null when unset
    unsigned long  m_X11Window = 0;            // WINDOWID, 0 when unset or not a number
    bool           m_Wayland = false;          // WAYLAND_DISPLAY is set
    bool           m_OverSsh = false;          // an ssh variable is set
};

// the X11 key state is asked for, or may work here
bool ShouldTryX11Keys(const SKeyInputSettings& Settings);

SKeyInputSettings ReadKeyInputSettings();   // the defaults above, overridden by the environment
