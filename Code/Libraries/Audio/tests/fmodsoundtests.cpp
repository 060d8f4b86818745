// fmodsoundtests -- making sounds: loaded whole or streamed, from a plain file or from a package,
// and what a sound without its owner, file or mixer does.
#include "audiosystemfixture.h"
#include "fmodsound.h"
#include "packstream.h"

// This file's suites, over the shared fixtures.
class FMODSoundTest : public AudioSystemTest
{
};
class FMODSoundPackageTest : public PackagedSoundTest
{
};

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
TEST_F(FMODSoundTest, LoadedSoundKeepsItsProperties)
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

// A streamed entry is read in place from the package file, at the entry's own bytes; a loaded one
// comes through the package stream, compressed or not.
TEST_F(FMODSoundPackageTest, SoundsComeFromThePackage)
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
