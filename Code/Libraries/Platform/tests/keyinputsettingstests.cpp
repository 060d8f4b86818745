// keyinputsettingstests -- the key settings read from the environment, and where the X11 key state
// is tried.
#include "keyinputsettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

const char* const kVariables[] = {"QUARNIX_KEYS", "QUARNIX_KEYS_HOLD_SLACK_MS", "DISPLAY", "WINDOWID",
                                  "WAYLAND_DISPLAY", "SSH_CONNECTION", "SSH_CLIENT", "SSH_TTY"};

// Sets the given variables (NAME=value) for one case, every other one of ours unset.
class KeySettingsEnvironment
{
public:
    explicit KeySettingsEnvironment(const std::vector<std::string>& Assignments)
    {
        for (const char* pName : kVariables)
            unsetenv(pName);
        for (const std::string& Assignment : Assignments)
        {
            const size_t Equals = Assignment.find('=');
            setenv(Assignment.substr(0, Equals).c_str(), Assignment.substr(Equals + 1).c_str(), 1);
        }
    }
    ~KeySettingsEnvironment()
    {
        for (const char* pName : kVariables)
            unsetenv(pName);
    }
};

} // namespace

// The X11 key state is tried on a local X display with the terminal's window known or findable,
// never over ssh or for a Wayland terminal, unless asked for; legacy turns it off.
TEST(KeyInputSettings, WhereX11KeysAreTried)
{
    struct SX11Case
    {
        const char*              m_Name;
        std::vector<std::string> m_Environment;
        bool                     m_Tried;
    };
    const SX11Case Cases[] = {
        {"no display", {"WINDOWID=123"}, false},
        {"X terminal", {"DISPLAY=:0", "WINDOWID=123"}, true},
        {"X session, window unknown", {"DISPLAY=:0"}, true},
        {"Wayland terminal", {"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0"}, false},
        {"X terminal under Wayland", {"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0", "WINDOWID=123"}, true},
        {"over ssh", {"DISPLAY=localhost:10.0", "SSH_CONNECTION=1 2 3 4"}, false},
        {"over ssh with a window", {"DISPLAY=:0", "WINDOWID=5", "SSH_TTY=/dev/pts/1"}, false},
        {"legacy", {"DISPLAY=:0", "WINDOWID=123", "QUARNIX_KEYS=legacy"}, false},
        {"kitty setting", {"DISPLAY=:0", "WINDOWID=123", "QUARNIX_KEYS=kitty"}, false},
        {"asked for over ssh", {"DISPLAY=:0", "SSH_CLIENT=x", "QUARNIX_KEYS=x11"}, true},
    };
    for (const SX11Case& Case : Cases)
    {
        KeySettingsEnvironment Environment(Case.m_Environment);
        EXPECT_EQ(ShouldTryX11Keys(ReadKeyInputSettings()), Case.m_Tried) << Case.m_Name;
    }
}

// The window id and the new values read as they should; bad values keep the defaults.
TEST(KeyInputSettings, ReadsWindowModesAndSlack)
{
    {
        KeySettingsEnvironment Environment({"WINDOWID=4194318", "QUARNIX_KEYS=win32", "QUARNIX_KEYS_HOLD_SLACK_MS=25"});
        const SKeyInputSettings Settings = ReadKeyInputSettings();
        EXPECT_EQ(Settings.m_X11Window, 4194318ul);
        EXPECT_EQ(Settings.m_Mode, EKSM_Win32);
        EXPECT_EQ(Settings.m_HoldSlackUs, 25000u);
    }
    {
        KeySettingsEnvironment Environment({"WINDOWID=0x40000e", "QUARNIX_KEYS=x11", "QUARNIX_KEYS_HOLD_SLACK_MS=0"});
        const SKeyInputSettings Settings = ReadKeyInputSettings();
        EXPECT_EQ(Settings.m_X11Window, 0ul);
        EXPECT_EQ(Settings.m_Mode, EKSM_X11);
        EXPECT_EQ(Settings.m_HoldSlackUs, SKeyInputSettings().m_HoldSlackUs);
    }
}
