// openaltestsettings -- OpenAL Soft's settings for the tests, whatever the machine's or the user's say.
#include <cstdlib>

// OpenAL Soft reads its settings once, at its first use: point it at ours before any test runs.
static struct SOpenALTestSettings
{
    SOpenALTestSettings()
    {
        setenv("ALSOFT_CONF", AUDIO_TESTS_ALSOFT_CONF, 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        unsetenv("ALSOFT_DEFAULT_REVERB");
    }
} s_OpenALTestSettings;
