// playerkeys -- the keys around the game: the help, the pause, the sound off and on, the aiming
// sight, and drawing the screen again.
#include "playerkeys.h"

#include "game.h"
#include "iaudiosystem.h"
#include "options.h"
#include "platformscreen.h"
#include "playersettings.h"

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
static bool  s_HelpShown = false;
static bool  s_Paused = false;
static bool  s_Held = false;   // the world takes no step this frame
static bool  s_Muted = false;
static bool  s_SightShown = false;
static float s_Volume = 1.0f;   // the master volume while not muted

//----------------------------------------------------------------------------------
// Module Functions
//----------------------------------------------------------------------------------
void StartPlayerKeys(const SPlayerSettings& Settings)
{
    s_SightShown = Settings.m_Sight;
    s_Volume = float(Settings.m_Volume) / 100.0f;
    if (Settings.m_Volume != 100)
        g_AudioSystem->SetMasterVolume(s_Volume);
}

// Any key that went down this frame; modifiers count, as they are keys too.
static bool AnyKeyRose()
{
    for (unsigned Key = 1; Key < Keyboard::kNumSignals; ++Key)
        if (g_Keyboard.OnRise(Key))
            return true;
    return false;
}

// The help takes the frame's keys while it shows: the key that closes it does nothing else, and
// the frame it closes in is still held, so Enter closing it does not also start a new game.
void TickPlayerKeys()
{
    const bool WasHeld = s_Held;
    const bool HelpWasShown = s_HelpShown;
    if (s_HelpShown)
        s_HelpShown = !AnyKeyRose();
    else if (g_Keyboard.OnRise(EVK_F1) || g_Keyboard.OnRise(EVK_Slash))
        s_HelpShown = true;
    if (!HelpWasShown)
    {
        if (g_Keyboard.OnRise(EVK_P))
            s_Paused = !s_Paused;
        if (g_Keyboard.OnRise(EVK_M))
        {
            s_Muted = !s_Muted;
            g_AudioSystem->SetMasterVolume(s_Muted ? 0.0f : s_Volume);
        }
        if (g_Keyboard.OnRise(EVK_X))
            s_SightShown = !s_SightShown;
        if (g_Keyboard.IsHigh(EVK_Control) && g_Keyboard.OnRise(EVK_L))
            PlatformScreenRepaint();
    }
    s_Held = HelpWasShown || s_HelpShown || s_Paused;
    if (s_Held != WasHeld)
        g_AudioSystem->SetAllPaused(s_Held);
}

bool IsGameHeld()
{
    return s_Held;
}

bool IsHelpShown()
{
    return s_HelpShown;
}

bool IsPaused()
{
    return s_Paused && !s_HelpShown;
}

bool IsSightShown()
{
    return s_SightShown;
}

SKeyReading GetKeyReading()
{
    SKeyReading Keys;
    if (!g_Options.m_Headless)
        Keys.m_pHow = PlatformScreenDescribeKeys(&Keys.m_Exact);
    return Keys;
}
