// soundfilestests -- the game's nine synthesised sound effects: format, length for their event, level.
#include "configmanager.h"
#include "hashedstring.h"
#include "mixerfactory.h"
#include "programtestsupport.h"
#include "silentmixer.h"
#include "sounddefinitions.h"
#include "wavereader.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
struct SSoundFile
{
    const char* m_Name;
    float m_MinSeconds;
    float m_MaxSeconds;
};

// Each sound fits its event: a shot is a short blip, an explosion lasts about as long as its
// 0.6 s debris, an engine sound ends before it repeats (ship 1.6 s, boss 0.8 s), the spawn sound
// about as long as the 0.4 s spawn effect, and the wave fanfare stays under 1.5 s.
const SSoundFile kSoundFiles[] = {
    { "shot.wav", 0.1f, 0.2f },
    { "powershot.wav", 0.15f, 0.3f },
    { "explosion.wav", 0.5f, 0.8f },
    { "hit.wav", 0.15f, 0.4f },
    { "pup.wav", 0.2f, 0.6f },
    { "ship.wav", 0.4f, 1.5f },
    { "boss.wav", 0.3f, 0.79f },
    { "spawn.wav", 0.3f, 0.6f },
    { "wave.wav", 0.6f, 1.49f },
};
}

// Every file is mono 16-bit PCM WAV of the expected length, loud enough to hear and not clipped.
TEST(SoundFiles, FitTheirEvents)
{
    for (const SSoundFile& File : kSoundFiles)
    {
        std::string Path = std::string(QUARNIX_TESTS_SOUND_DIR) + "/" + File.m_Name;
        SF_INFO Info = {};
        SNDFILE* pFile = sf_open(Path.c_str(), SFM_READ, &Info);
        ASSERT_NE(nullptr, pFile) << Path;
        EXPECT_EQ(SF_FORMAT_WAV | SF_FORMAT_PCM_16, Info.format) << File.m_Name;
        EXPECT_EQ(1, Info.channels) << File.m_Name;
        float Seconds = float(Info.frames) / float(Info.samplerate);
        EXPECT_GE(Seconds, File.m_MinSeconds) << File.m_Name;
        EXPECT_LE(Seconds, File.m_MaxSeconds) << File.m_Name;

        std::vector<float> Samples(size_t(Info.frames));
        sf_readf_float(pFile, Samples.data(), Info.frames);
        sf_close(pFile);
        float Peak = 0.0f;
        double Sum = 0.0;
        for (float Sample : Samples)
        {
            Peak = std::max(Peak, std::fabs(Sample));
            Sum += Sample;
        }
        EXPECT_GT(Peak, 0.3f) << File.m_Name;
        EXPECT_LT(Peak, 0.99f) << File.m_Name;
        EXPECT_LT(std::fabs(Sum / double(Samples.size())), 0.02) << File.m_Name << " sits off centre";
    }
}

// The mixer loads each of them and reports the same length; the WAV reader (the browser's clock)
// finds the frames the platform's decoder does.
TEST(SoundFiles, LoadIntoTheMixer)
{
    SAudioOutput Output;
    Output.m_Kind = EAO_Silent;
    std::unique_ptr<IMixer> pMixer(CreatePlatformMixer(Output));
    IMixer& Mixer = *pMixer;
    ASSERT_TRUE(Mixer.Init(4));
    for (const SSoundFile& File : kSoundFiles)
    {
        std::string Path = std::string(QUARNIX_TESTS_SOUND_DIR) + "/" + File.m_Name;
        FILE* pFile = fopen(Path.c_str(), "rb");
        ASSERT_NE(nullptr, pFile) << Path;
        std::vector<unsigned char> Bytes;
        unsigned char Buffer[4096];
        size_t Read;
        while ((Read = fread(Buffer, 1, sizeof(Buffer), pFile)) > 0)
            Bytes.insert(Bytes.end(), Buffer, Buffer + Read);
        fclose(pFile);
        SSoundMeasure Measure;
        SWaveLayout Layout;
        const unsigned NumBytes = unsigned(Bytes.size());
        ASSERT_TRUE(MeasureSampleSound(Bytes.data(), NumBytes, Measure)) << File.m_Name;
        ASSERT_TRUE(ReadWaveLayout(Bytes.data(), NumBytes, Layout, nullptr)) << File.m_Name;
        EXPECT_EQ(Measure.m_NumFrames, Layout.m_NumFrames) << File.m_Name;
        EXPECT_EQ(Measure.m_SampleRate, Layout.m_SampleRate) << File.m_Name;
        MixerSound Sound = Mixer.CreateSampleSound(Bytes.data(), unsigned(Bytes.size()), false);
        ASSERT_NE(0u, Sound) << File.m_Name;
        EXPECT_GE(Mixer.GetSoundLength(Sound), unsigned(File.m_MinSeconds * 1000.0f)) << File.m_Name;
        EXPECT_LE(Mixer.GetSoundLength(Sound), unsigned(File.m_MaxSeconds * 1000.0f)) << File.m_Name;
    }
}

// The sound manifest, the length table above and the game's sound definitions name the same
// files: a sound added to or dropped from one of them shows here.
TEST(SoundFiles, FollowTheManifest)
{
    std::vector<std::string> Manifest = SoundFiles();
    std::sort(Manifest.begin(), Manifest.end());
    ASSERT_EQ(Manifest.size(), 9u);

    std::vector<std::string> Table;
    for (const SSoundFile& File : kSoundFiles)
        Table.push_back(File.m_Name);
    std::sort(Table.begin(), Table.end());
    EXPECT_EQ(Table, Manifest);

    DefineSounds();
    const SimpleString* const Definitions[] = {&g_BossSound, &g_ExplosionSound, &g_HitSound, &g_PowerShotSound,
                                               &g_PUpSound, &g_ShipSound, &g_ShipShotSound, &g_CockpitShotSound,
                                               &g_SpawnSound, &g_WaveSound};
    std::vector<std::string> Sources;
    for (const SimpleString* pName : Definitions)
        Sources.push_back(ConfigManager::GetInstance()->GetString("Source", "", HashedString(*pName)));
    std::sort(Sources.begin(), Sources.end());
    Sources.erase(std::unique(Sources.begin(), Sources.end()), Sources.end());
    EXPECT_EQ(Sources, Manifest);
}
