// wavfuzzer -- sound files of any bytes, loaded and played through the sound layer.
//
// Input: a settings byte (bit 0 streamed rather than loaded whole, bit 1 looping, bit 2 positional)
// then the bytes of the sound file. The file is opened as the game opens its sounds, through the
// audio system's CreateSound and the package-aware stream, decoded by the mixer (OpenAL Soft's
// loopback device, so nothing is heard and no device is needed), played for a few frames and
// released. Whatever the bytes, the sound's length must be a finite number of seconds and the
// instance must play, end or be freed without a memory error, a leak or a failed check.
#include "fmodaudiosystem.h"
#include "fuzzsupport.h"
#include "isound.h"
#include "isoundinstance.h"
#include "openalmixer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

static const int kFrames = 3;
static const float kFrameSeconds = 0.01f;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t Size)
{
    static FMODAudioSystem* s_pAudio = [] {
        FuzzStart(nullptr);
        setenv("ALSOFT_CONF", "/dev/null", 1);   // the machine's and the user's settings stay out
        return new FMODAudioSystem(new OpenALMixer(EMO_Loopback));
    }();
    static const int s_Fd = memfd_create("quarnix-fuzz-wav", 0);
    static char s_Path[64];
    FUZZ_CHECK(s_Fd >= 0);
    snprintf(s_Path, sizeof(s_Path), "/proc/self/fd/%d", s_Fd);

    FuzzReader Reader(pData, Size);
    const uint8_t Settings = Reader.Byte();
    size_t Length = 0;
    const uint8_t* pFile = Reader.TakeRest(&Length);
    FUZZ_CHECK(ftruncate(s_Fd, 0) == 0);
    FUZZ_CHECK(Length == 0 || pwrite(s_Fd, pFile, Length, 0) == ssize_t(Length));

    SSoundInit Init;
    Init.m_Filename = s_Path;
    Init.m_IsStream = Settings & 1;
    Init.m_IsLooping = Settings & 2;
    Init.m_Is3D = Settings & 4;
    Init.m_FalloffDistance = 10.0f;
    ISound* pSound = s_pAudio->CreateSound(Init);
    FUZZ_CHECK(pSound);
    const float Seconds = pSound->GetLength();
    FUZZ_CHECK(std::isfinite(Seconds) && Seconds >= 0.0f);

    // A streamed sound belongs to its instance from here on; a loaded one stays ours.
    ISoundInstance* pInstance = pSound->CreateSoundInstance(false);
    FUZZ_CHECK(pInstance);
    pInstance->SetLocation(Vector(3.0f, 4.0f, 0.0f));
    for (int Frame = 0; Frame < kFrames; ++Frame)
    {
        s_pAudio->Tick(kFrameSeconds, false);
        if (s_pAudio->HasSoundInstance(pInstance))
            FUZZ_CHECK(std::isfinite(pInstance->GetTime()) && pInstance->GetTime() >= 0.0f);
    }
    s_pAudio->FreeSoundInstances();
    if (!Init.m_IsStream)
        delete pSound;
    return 0;
}
