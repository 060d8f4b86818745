// audiosystemlistentests -- sound definitions heard through the loopback device: length, side,
// level and reverberation of what a player would hear.
#include "audiosystemfixture.h"
#include "openalmixer.h"

#include <sndfile.h>

#include <cmath>

namespace
{
const float kStep = 1.0f / 60.0f;

// An audio system over the loopback device, every rendered frame kept.
class AudioSystemListenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pMixer = new OpenALMixer(EMO_Loopback);
        m_pAudioSystem = new FMODAudioSystem(m_pMixer);
        m_pMixer->SetRenderCallback(SCapture::Append, &m_Capture);
        SAudioListener Listener;
        Listener.m_Forward = Vector(0.0f, 1.0f, 0.0f);
        Listener.m_Right = Vector(1.0f, 0.0f, 0.0f);
        Listener.m_Up = Vector(0.0f, 0.0f, 1.0f);
        m_pAudioSystem->SetListener(Listener);
    }

    void TearDown() override
    {
        delete m_pAudioSystem;
        SetDefaultInt("NumReverbCategories", 0);
        ClearCategoryNames();
    }

    void Run(float Seconds)
    {
        for (float Time = 0.0f; Time < Seconds - 0.0001f; Time += kStep)
            m_pAudioSystem->Tick(kStep, false);
    }

    OpenALMixer* m_pMixer = nullptr;
    FMODAudioSystem* m_pAudioSystem = nullptr;
    SCapture m_Capture;
};
}

// A recorded shot sound (the tests' own, made at build time) plays once, as long as its file, and
// its instance goes when it ends.
TEST_F(AudioSystemListenTest, ShotPlaysForItsLength)
{
    Define("ListenShot", { std::string(AUDIO_TESTS_SOUND_DIR) + "/shot.wav" });
    ISoundInstance* pInstance = m_pAudioSystem->Play("ListenShot", Vector());
    ASSERT_NE(nullptr, pInstance);
    float Length = pInstance->GetSound()->GetLength();
    EXPECT_GT(Length, 0.1f);
    EXPECT_LT(Length, 0.2f);
    Run(0.5f);
    EXPECT_FALSE(m_pAudioSystem->HasSoundInstance(pInstance));
    // It fades out towards its end, and nothing follows it.
    size_t Last = m_Capture.LastAudibleFrame(1e-6f);
    EXPECT_GT(Last, SecondsToFrames(Length * 0.75f));
    EXPECT_LE(Last, SecondsToFrames(Length) + 64);
    EXPECT_GT(m_Capture.Peak(0, 0, SecondsToFrames(Length * 0.5f)), 0.1f);
}

// A positional sound on the listener's right is louder on the right; on the left, on the left.
TEST_F(AudioSystemListenTest, PositionalSoundComesFromItsSide)
{
    SDefinition Definition = { ToneFile("long.wav", 10.0f), true };
    Definition.m_FalloffDistance = 2.0f;
    Define("ListenSide", Definition);
    ISoundInstance* pRight = m_pAudioSystem->Play("ListenSide", Vector(4.0f, 1.0f, 0.0f));
    Run(0.3f);
    pRight->Stop();
    Run(0.1f);
    size_t Start = m_Capture.NumFrames();
    m_pAudioSystem->Play("ListenSide", Vector(-4.0f, 1.0f, 0.0f));
    Run(0.3f);
    float RightOfRight = m_Capture.Rms(1, SecondsToFrames(0.05f), SecondsToFrames(0.3f));
    float LeftOfRight = m_Capture.Rms(0, SecondsToFrames(0.05f), SecondsToFrames(0.3f));
    float RightOfLeft = m_Capture.Rms(1, Start + SecondsToFrames(0.05f), m_Capture.NumFrames());
    float LeftOfLeft = m_Capture.Rms(0, Start + SecondsToFrames(0.05f), m_Capture.NumFrames());
    EXPECT_GT(RightOfRight, 2.0f * LeftOfRight);
    EXPECT_GT(LeftOfLeft, 2.0f * RightOfLeft);
    EXPECT_NEAR(RightOfRight, LeftOfLeft, 0.01f * RightOfRight);
}

// A category at volume 0.5 sounds at half the level of the same sound at full volume.
TEST_F(AudioSystemListenTest, HalfCategoryVolumeHalvesTheLevel)
{
    SDefinition Definition = { ToneFile("long.wav", 10.0f) };
    Definition.m_Category = "Halved";
    Define("ListenHalved", Definition);
    ISoundInstance* pFull = m_pAudioSystem->Play("ListenHalved", Vector());
    Run(0.3f);
    pFull->Stop();
    Run(0.1f);
    size_t Start = m_Capture.NumFrames();
    m_pAudioSystem->DuckCategory(HashedString("Halved"), 0.5f, 0.0f);
    m_pAudioSystem->Play("ListenHalved", Vector());
    Run(0.3f);
    float Full = m_Capture.Rms(0, SecondsToFrames(0.05f), SecondsToFrames(0.3f));
    float Half = m_Capture.Rms(0, Start + SecondsToFrames(0.05f), m_Capture.NumFrames());
    EXPECT_NEAR(0.5, Half / Full, 0.005);
}

// A sound of a reverb category rings on after it ends; without the routing it stops dead.
TEST_F(AudioSystemListenTest, ReverbCategoryLeavesATail)
{
    ConfigManager* pConfig = ConfigManager::GetInstance();
    HashedString Hall("ListenHall");
    pConfig->SetFloat(HashedString("DecayTime"), 2.0f, Hall);
    SDefinition Definition = { ToneFile("burst.wav", 0.1f) };
    Definition.m_Category = "Echoing";
    Define("ListenEcho", Definition);

    m_pAudioSystem->SetReverb("ListenHall");
    m_pAudioSystem->Play("ListenEcho", Vector());
    Run(1.0f);
    float DryTail = m_Capture.Rms(0, SecondsToFrames(0.2f), SecondsToFrames(0.8f));
    EXPECT_LT(DryTail, 1e-6f);

    SetDefaultInt("NumReverbCategories", 1);
    SetDefaultString("ReverbCategory0", "Echoing");
    OpenALMixer* pMixer = new OpenALMixer(EMO_Loopback);
    FMODAudioSystem AudioSystem(pMixer);
    SCapture Capture;
    pMixer->SetRenderCallback(SCapture::Append, &Capture);
    AudioSystem.SetReverb("ListenHall");
    AudioSystem.Play("ListenEcho", Vector());
    for (int i = 0; i < 60; ++i)
        AudioSystem.Tick(kStep, false);
    float WetTail = Capture.Rms(0, SecondsToFrames(0.2f), SecondsToFrames(0.8f));
    EXPECT_GT(WetTail, 0.002f);
}

static IAudioSystem* CreateWavAudioSystem(const std::string& Path)
{
    SAudioOutput Output;
    Output.m_Kind = EAO_WavFile;
    Output.m_pWavFile = Path.c_str();
    return CreateAudioSystem(Output);
}

// With a WAV file named, the audio system mixes into it in step with Tick, 16-bit stereo.
TEST(AudioSystemWav, CreateAudioSystemWritesTheWavFile)
{
    std::string Path = TempPath("game-mix.wav");
    Define("WavShot", { std::string(AUDIO_TESTS_SOUND_DIR) + "/shot.wav" });
    IAudioSystem* pAudioSystem = CreateWavAudioSystem(Path);
    pAudioSystem->Tick(0.1f, false);
    pAudioSystem->Play("WavShot", Vector());
    for (int i = 0; i < 30; ++i)
        pAudioSystem->Tick(1.0f / 60.0f, false);

    SF_INFO Info = {};
    SNDFILE* pFile = sf_open(Path.c_str(), SFM_READ, &Info);
    ASSERT_NE(nullptr, pFile);
    EXPECT_EQ(2, Info.channels);
    EXPECT_EQ(sf_count_t(SecondsToFrames(0.6f)), Info.frames);
    std::vector<float> Samples(size_t(Info.frames) * 2);
    sf_readf_float(pFile, Samples.data(), Info.frames);
    sf_close(pFile);
    float Before = 0.0f;
    float During = 0.0f;
    for (size_t i = 0; i < SecondsToFrames(0.1f) * 2; ++i)
        Before = std::max(Before, std::fabs(Samples[i]));
    for (size_t i = SecondsToFrames(0.1f) * 2; i < SecondsToFrames(0.25f) * 2; ++i)
        During = std::max(During, std::fabs(Samples[i]));
    EXPECT_EQ(0.0f, Before);
    EXPECT_GT(During, 0.1f);
    delete pAudioSystem;
}

// A WAV file that cannot be written is said once on the debug output; the game plays on silently.
TEST(AudioSystemWav, UnwritableWavFileLeavesTheGameSilent)
{
    ReportCapture Reports;
    Define("WavUnwritten", { ToneFile("quarter-second.wav", 0.25f) });
    IAudioSystem* pAudioSystem = CreateWavAudioSystem(TempPath("no-such-directory/mix.wav"));
    EXPECT_EQ(0u, Reports.s_Debug.find("Audio: cannot write the WAV file: ")) << Reports.s_Debug;
    ISoundInstance* pInstance = pAudioSystem->Play("WavUnwritten", Vector());
    for (int i = 0; i < 20; ++i)
        pAudioSystem->Tick(1.0f / 60.0f, false);
    EXPECT_FALSE(pAudioSystem->HasSoundInstance(pInstance));
    EXPECT_EQ(0u, Reports.Total());
    delete pAudioSystem;
}
