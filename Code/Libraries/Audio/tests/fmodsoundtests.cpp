// fmodsoundtests -- making sounds: loaded whole or streamed, from a plain file or from a package,
// and what a sound without its owner, file or mixer does.
#include "audiosystemfixture.h"
#include "fmodsound.h"
#include "openalmixer.h"
#include "package.h"
#include "packstream.h"

// Without an audio system, a file or a mixer, each is reported and the sound stays silent.
TEST(FMODSoundMaking, MissingPartsAreReported)
{
    ReportCapture Reports;
    FMODSound Sound(nullptr, nullptr, SSoundInit());
    EXPECT_EQ("FMODSound::FMODSound in fmodsound.cpp at line 19", Reports.Site("m_FMODAudioSystem"));
    EXPECT_EQ("FMODSound::FMODSound in fmodsound.cpp at line 20", Reports.Site("SoundInit.m_Filename"));
    EXPECT_EQ("FMODSound::FMODSound in fmodsound.cpp at line 21", Reports.Site("m_FMODSystem"));
    EXPECT_EQ(3u, Reports.Total());
    EXPECT_EQ(0u, Sound.m_Sound);
    EXPECT_EQ(nullptr, Sound.CreateSoundInstance(true));
    EXPECT_EQ(0.0f, Sound.GetLength());
    EXPECT_EQ(1.0f, Sound.GetCategoryVolume());
}

// A sound keeps its definition's properties and loads the whole file once.
TEST_F(AudioSystemTest, LoadedSoundKeepsItsProperties)
{
    std::string File = ToneFile("one-second.wav", 1.0f);
    SSoundInit Init;
    Init.m_Filename = File.c_str();
    Init.m_Is3D = true;
    Init.m_IsLooping = true;
    Init.m_FalloffDistance = 4.0f;
    Init.m_Category = HashedString("Engines");
    m_pMixer->m_Calls.clear();
    ISound* pSound = m_pAudioSystem->CreateSound(Init);
    EXPECT_TRUE(pSound->Is3D());
    EXPECT_FALSE(pSound->IsStream());
    EXPECT_EQ(4.0f, pSound->GetFalloffDistance());
    EXPECT_EQ(HashedString("Engines"), pSound->GetCategory());
    EXPECT_EQ(1.0f, pSound->GetLength());
    EXPECT_EQ(&m_pAudioSystem->GetListener(), &pSound->GetListener());
    ASSERT_EQ(1u, m_pMixer->m_Calls.size());
    EXPECT_EQ("CreateSampleSound " + std::to_string(MakeToneWav(1.0f, 440.0f, 0.5f).size()) + " 1", m_pMixer->m_Calls[0]);
    delete pSound;
    EXPECT_EQ(0, m_pMixer->NumLiveSounds());
}

namespace
{
// A package holding a plain and a compressed tone, open while the fixture lives.
class PackagedSoundTest : public AudioSystemTest
{
protected:
    void SetUp() override
    {
        AudioSystemTest::SetUp();
        m_Tone = MakeToneWav(0.5f, 440.0f, 0.5f);
        PackageWriter Writer;
        Writer.AddFile("Sounds/Other.bin", "padding", 7, false);
        Writer.AddFile("Sounds/Packed.wav", m_Tone.data(), unsigned(m_Tone.size()), false);
        Writer.AddFile("Sounds/Squeezed.wav", m_Tone.data(), unsigned(m_Tone.size()), true);
        m_Package = TempPath("sounds.qpak");
        ASSERT_TRUE(Writer.Save(m_Package.c_str()));
        ASSERT_TRUE(OpenPackage(m_Package.c_str()));
    }

    void TearDown() override
    {
        ClosePackage();
        AudioSystemTest::TearDown();
    }

    std::vector<unsigned char> m_Tone;
    std::string m_Package;
};
}

// A streamed entry is read in place from the package file, at the entry's own bytes; a loaded one
// comes through the package stream, compressed or not.
TEST_F(PackagedSoundTest, SoundsComeFromThePackage)
{
    SDefinition Streamed("sounds\\packed.wav");
    Streamed.m_Stream = true;
    Define("PackedStream", Streamed);
    Define("PackedLoaded", { "Sounds/Squeezed.wav" });

    ReportCapture Reports;
    ISoundInstance* pStream = m_pAudioSystem->Play("PackedStream", Vector());
    ISoundInstance* pLoaded = m_pAudioSystem->Play("PackedLoaded", Vector());
    EXPECT_EQ(0u, Reports.Total());
    ASSERT_NE(nullptr, pStream);
    ASSERT_NE(nullptr, pLoaded);

    PackStream Entry("Sounds/Packed.wav");
    ASSERT_TRUE(Entry.m_InPackage);
    unsigned int Offset = PackStream::s_PackageDataOffset + Entry.m_PackageFileEntry->m_Offset;
    EXPECT_TRUE(m_pMixer->Called("CreateStreamSound " + m_Package + " " + std::to_string(Offset) + " " +
                                 std::to_string(m_Tone.size()) + " 0"));
    EXPECT_TRUE(m_pMixer->Called("CreateSampleSound " + std::to_string(m_Tone.size()) + " 0"));
    EXPECT_EQ(0.5f, pLoaded->GetSound()->GetLength());
}

// Heard through OpenAL: the stream read in place from the package plays the tone for its length.
TEST_F(PackagedSoundTest, PackedStreamIsHeard)
{
    SDefinition Streamed("Sounds/Packed.wav");
    Streamed.m_Stream = true;
    Define("PackedHeard", Streamed);
    OpenALMixer* pMixer = new OpenALMixer(EMO_Loopback);
    FMODAudioSystem AudioSystem(pMixer);
    SCapture Capture;
    pMixer->SetRenderCallback(SCapture::Append, &Capture);
    ISoundInstance* pInstance = AudioSystem.Play("PackedHeard", Vector());
    ASSERT_NE(nullptr, pInstance);
    EXPECT_EQ(0.5f, pInstance->GetSound()->GetLength());
    for (int i = 0; i < 45; ++i)
        AudioSystem.Tick(1.0f / 60.0f, false);
    EXPECT_FALSE(AudioSystem.HasSoundInstance(pInstance));
    EXPECT_GT(Capture.Rms(0, SecondsToFrames(0.05f), SecondsToFrames(0.45f)), 0.1f);
    EXPECT_NEAR(double(SecondsToFrames(0.5f)), double(Capture.LastAudibleFrame(1e-4f)), 64.0);
}
