// xaudio2soundcheck -- plays the game's wave fanfare and then its cockpit shot through the audio
// system on the sound device, in real time, and checks that both reach the device's output.
//
// Usage: xaudio2soundcheck CAPTURE | --no-device, run in the folder holding wave.wav and shot.wav.
// CAPTURE is the raw mix (16-bit stereo, 44.1 kHz) that the device writes (under Wine, an ALSA
// file device): it must hold two bursts of sound, as long as the two sounds. With --no-device the
// machine has none: the run must say so once, play silently and still end each sound.
#include "configmanager.h"
#include "iaudiosystem.h"
#include "isoundinstance.h"
#include "platformdebugoutput.h"
#include "wavefile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace
{
const int kSampleRate = 44100;
const float kStep = 1.0f / 60.0f;
const short kAudible = 64;                 // a sample above this is sound, not rounding
const size_t kGapFrames = kSampleRate / 10;   // a tenth of a second of quiet ends a burst

std::string g_Debug;                         // the debugger output of the run

void KeepDebug(const char* pText)
{
    g_Debug += pText;
}

std::vector<unsigned char> ReadAll(const char* pPath)
{
    std::vector<unsigned char> Bytes;
    FILE* pFile = fopen(pPath, "rb");
    if (!pFile)
        return Bytes;
    unsigned char Buffer[65536];
    for (size_t Read; (Read = fread(Buffer, 1, sizeof(Buffer), pFile)) > 0;)
        Bytes.insert(Bytes.end(), Buffer, Buffer + Read);
    fclose(pFile);
    return Bytes;
}

// Frames from the first to the last audible one of a mono 16-bit sound file.
size_t AudibleFrames(const char* pPath)
{
    std::vector<unsigned char> File = ReadAll(pPath);
    SWaveImage Image;
    if (File.empty() || !DecodeWaveImage(File.data(), unsigned(File.size()), Image))
        return 0;
    const short* pSamples = reinterpret_cast<const short*>(Image.m_pData);
    size_t Count = Image.m_NumBytes / 2;
    size_t First = Count;
    size_t Last = 0;
    for (size_t i = 0; i < Count; ++i)
        if (abs(pSamples[i]) > kAudible)
        {
            First = First < i ? First : i;
            Last = i;
        }
    delete[] Image.m_pData;
    return First < Count ? Last - First + 1 : 0;
}

struct SBurst
{
    size_t m_First;
    size_t m_Frames;
    int m_Peak;
};

// The stretches of sound in a raw stereo capture, split where a tenth of a second is quiet.
std::vector<SBurst> FindBursts(const std::vector<unsigned char>& Raw)
{
    std::vector<SBurst> Bursts;
    const short* pSamples = reinterpret_cast<const short*>(Raw.data());
    size_t Frames = Raw.size() / 4;
    for (size_t i = 0; i < Frames; ++i)
    {
        int Level = abs(pSamples[2 * i]) > abs(pSamples[2 * i + 1]) ? abs(pSamples[2 * i]) : abs(pSamples[2 * i + 1]);
        if (Level <= kAudible)
            continue;
        if (Bursts.empty() || i - (Bursts.back().m_First + Bursts.back().m_Frames) > kGapFrames)
            Bursts.push_back({ i, 0, 0 });
        SBurst& Burst = Bursts.back();
        Burst.m_Frames = i - Burst.m_First + 1;
        Burst.m_Peak = Level > Burst.m_Peak ? Level : Burst.m_Peak;
    }
    return Bursts;
}

// Plays one definition and ticks in real time until its instance is gone; answers the game time it
// lived, or -1 when it never started or outlived ten seconds.
float PlayToEnd(IAudioSystem& Audio, const char* pName)
{
    ISoundInstance* pInstance = Audio.Play(SimpleString(pName), Vector());
    if (!pInstance)
        return -1.0f;
    float Time = 0.0f;
    while (Audio.HasSoundInstance(pInstance) && Time < 10.0f)
    {
        Sleep(int(kStep * 1000.0f));
        Audio.Tick(kStep, false);
        Time += kStep;
    }
    return Time < 10.0f ? Time : -1.0f;
}

void Quiet(IAudioSystem& Audio, float Seconds)
{
    for (float Time = 0.0f; Time < Seconds; Time += kStep)
    {
        Sleep(int(kStep * 1000.0f));
        Audio.Tick(kStep, false);
    }
}

int Fail(const char* pWhat)
{
    fprintf(stderr, "xaudio2soundcheck: %s\n", pWhat);
    return 1;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return Fail("usage: xaudio2soundcheck CAPTURE | --no-device");
    bool NoDevice = strcmp(argv[1], "--no-device") == 0;
    SetDebugOutputHandler(KeepDebug);

    // The game's definitions of the two sounds: heard at the listener, not positional.
    ConfigManager* pConfig = ConfigManager::GetInstance();
    const char* Sounds[][2] = { { "Wave", "wave.wav" }, { "CockpitShot", "shot.wav" } };
    for (const auto& Sound : Sounds)
    {
        HashedString Context(Sound[0]);
        pConfig->SetString(HashedString("Source"), Sound[1], Context);
        pConfig->SetBool(HashedString("3DSound"), false, Context);
    }

    SAudioOutput Output;
    IAudioSystem* pAudio = CreateAudioSystem(Output);
    Quiet(*pAudio, 0.3f);
    float WaveTime = PlayToEnd(*pAudio, "Wave");
    Quiet(*pAudio, 0.5f);
    float ShotTime = PlayToEnd(*pAudio, "CockpitShot");
    Quiet(*pAudio, 0.5f);
    delete pAudio;
    printf("wave ended after %.3f s, shot after %.3f s\n", WaveTime, ShotTime);
    if (WaveTime < 0.0f || ShotTime < 0.0f)
        return Fail("a sound did not start or did not end");

    const char* pNoDeviceText = "Audio: no sound device could be opened; the game runs without sound.\n";
    bool SaidNoDevice = g_Debug.find(pNoDeviceText) != std::string::npos;
    if (NoDevice)
    {
        if (g_Debug != pNoDeviceText)
            return Fail(("the debug output is not the one no-device line: " + g_Debug).c_str());
        return 0;
    }
    if (SaidNoDevice)
        return Fail("no sound device was found");

    // The device has written the whole mix by the time the voices are gone.
    std::vector<unsigned char> Raw = ReadAll(argv[1]);
    std::vector<SBurst> Bursts = FindBursts(Raw);
    size_t Expected[2] = { AudibleFrames("wave.wav"), AudibleFrames("shot.wav") };
    printf("capture: %zu frames, %zu bursts; sounds %zu and %zu frames\n", Raw.size() / 4, Bursts.size(),
           Expected[0], Expected[1]);
    for (const SBurst& Burst : Bursts)
        printf("  burst at frame %zu: %zu frames, peak %d\n", Burst.m_First, Burst.m_Frames, Burst.m_Peak);
    if (Bursts.size() != 2)
        return Fail("the capture does not hold exactly the two sounds");
    for (int i = 0; i < 2; ++i)
    {
        // Quiet edges inside a sound may fall under the threshold once mixed: 10 ms either way.
        long long Difference = (long long)Bursts[i].m_Frames - (long long)Expected[i];
        if (Expected[i] == 0 || llabs(Difference) > kSampleRate / 100)
            return Fail(i == 0 ? "the wave fanfare's length differs in the capture" : "the shot's length differs in the capture");
        if (Bursts[i].m_Peak < 1000)
            return Fail("a sound is too quiet in the capture");
    }
    return 0;
}
