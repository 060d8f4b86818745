// sounddefinitiontests -- playing sound definitions: file choice, the sound cache, streams,
// reverb routing, reverb settings and the audio text commands.
#include "audiosystemfixture.h"
#include "commandconsole.h"
#include "fmodsound.h"
#include "randomgenerator.h"

#include <cmath>

// This file's suite, over the shared fixture.
class SoundDefinitionTest : public AudioSystemTest
{
};

// A definition with "Source" plays that file: started paused, its volume set, then released, at
// the place given; it draws no random number.
TEST_F(SoundDefinitionTest, PlaysTheSourceFile)
{
    Define("Single", { ToneFile("one-second.wav", 1.0f) });
    SeedRandom(99);
    uint32_t Expected = RandomUInt(1000000);
    SeedRandom(99);
    m_pMixer->m_Calls.clear();
    FMODSoundInstance* pInstance = PlayInstance("Single", Vector(1.0f, 2.0f, 3.0f));
    ASSERT_NE(nullptr, pInstance);
    EXPECT_EQ(Expected, RandomUInt(1000000));
    EXPECT_TRUE(m_pAudioSystem->HasSoundInstance(pInstance));
    EXPECT_EQ(3.0f, pInstance->m_Location.z);
    std::string Channel = std::to_string(pInstance->m_Channel);
    std::vector<std::string> Tail(m_pMixer->m_Calls.end() - 3, m_pMixer->m_Calls.end());
    EXPECT_EQ("SetChannelVolume " + Channel + " 1", Tail[1]);
    EXPECT_EQ("SetChannelPaused " + Channel + " 0", Tail[2]);
    EXPECT_TRUE(m_pMixer->Called("PlaySound " + std::to_string(static_cast<FMODSound*>(pInstance->m_Sound)->m_Sound) + " 1"));
    EXPECT_FALSE(ChannelOf(pInstance)->m_Paused);
    EXPECT_FLOAT_EQ(1.0f, pInstance->m_Sound->GetLength());
}

// Without "Source", one draw t picks the first alternative whose running weight reaches t.
TEST_F(SoundDefinitionTest, WeightedAlternatives)
{
    ConfigManager* pConfig = ConfigManager::GetInstance();
    HashedString Context("Weighted");
    const char* Files[] = { "alt0.wav", "alt1.wav", "alt2.wav" };
    const float Weights[] = { 0.25f, 0.25f, 0.5f };
    pConfig->SetInt(HashedString("NumSources"), 3, Context);
    for (int i = 0; i < 3; ++i)
    {
        pConfig->SetString(HashedString(SimpleString::PrintF("Source%d", i)), ToneFile(Files[i], 0.1f).c_str(), Context);
        pConfig->SetFloat(HashedString(SimpleString::PrintF("Weight%d", i)), Weights[i], Context);
    }
    int Chosen[3] = {};
    for (uint32_t Seed = 1; Seed <= 60; ++Seed)
    {
        SeedRandom(Seed);
        float Draw = RandomFloat(0.0f, 1.0f);
        int Expected = Draw <= 0.25f ? 0 : Draw <= 0.5f ? 1 : 2;
        SeedRandom(Seed);
        ISoundInstance* pInstance = m_pAudioSystem->Play("Weighted", Vector());
        ASSERT_NE(nullptr, pInstance);
        // The chosen file is the one whose cached sound the instance plays.
        int Found = -1;
        for (int i = 0; i < 3; ++i)
        {
            std::string File = ToneFile(Files[i], 0.1f);
            SSoundInit Init;
            Init.m_Filename = File.c_str();
            Map<SSoundKey, ISound*>::Iterator Iter = m_pAudioSystem->GetSoundManager()->m_Sounds.Find(SoundManager::MakeKey(Init));
            if (Iter != m_pAudioSystem->GetSoundManager()->m_Sounds.End() && Iter.GetValue() == pInstance->GetSound())
                Found = i;
        }
        EXPECT_EQ(Expected, Found) << "draw " << Draw;
        ++Chosen[Expected];
    }
    EXPECT_GT(Chosen[0], 0);
    EXPECT_GT(Chosen[1], 0);
    EXPECT_GT(Chosen[2], 0);
}

// Weights short of the draw, a chosen alternative without a file, or no alternatives at all leave
// no file: reported, and nothing plays.
TEST_F(SoundDefinitionTest, NoFileFoundIsReported)
{
    ConfigManager* pConfig = ConfigManager::GetInstance();
    ReportCapture Reports;

    HashedString Short("ShortWeights");
    pConfig->SetInt(HashedString("NumSources"), 1, Short);
    pConfig->SetString(HashedString("Source0"), ToneFile("alt0.wav", 0.1f).c_str(), Short);
    pConfig->SetFloat(HashedString("Weight0"), 0.0f, Short);
    SeedRandom(5);
    float Draw = RandomFloat(0.0f, 1.0f);
    ASSERT_GT(Draw, 0.0f);
    SeedRandom(5);
    EXPECT_EQ(nullptr, m_pAudioSystem->Play("ShortWeights", Vector()));
    EXPECT_EQ(1u, Reports.Count("SoundInit.m_Filename"));
    EXPECT_EQ(0u, Reports.Count("NumSources"));

    HashedString Absent("AbsentAlternative");
    pConfig->SetInt(HashedString("NumSources"), 1, Absent);
    pConfig->SetFloat(HashedString("Weight0"), 1.0f, Absent);
    EXPECT_EQ(nullptr, m_pAudioSystem->Play("AbsentAlternative", Vector()));
    EXPECT_EQ(2u, Reports.Count("SoundInit.m_Filename"));

    Reports.Clear();
    EXPECT_EQ(nullptr, m_pAudioSystem->Play("NeverDefined", Vector()));
    ASSERT_EQ(2u, Reports.Total());
    EXPECT_NE(std::string::npos, Reports.s_Reports[0].find(
        "Assertion failed: \"NumSources\" (No \"Source\" or \"NumSources\" specified for audio definition.)"));
    EXPECT_EQ(1u, Reports.Count("SoundInit.m_Filename"));

    // An empty name reads the default context, which defines nothing.
    Reports.Clear();
    EXPECT_EQ(nullptr, m_pAudioSystem->Play("", Vector()));
    EXPECT_EQ(1u, Reports.Count("DefinitionName != \"\""));
    EXPECT_EQ(1u, Reports.Count("NumSources"));
    EXPECT_EQ(1u, Reports.Count("SoundInit.m_Filename"));
    EXPECT_EQ("FMODAudioSystem::Play in fmodaudiosystem.cpp at line 178", Reports.Site("DefinitionName != \"\""));
    EXPECT_EQ("FMODAudioSystem::Play in fmodaudiosystem.cpp at line 203", Reports.Site("NumSources"));
    EXPECT_EQ("FMODAudioSystem::Play in fmodaudiosystem.cpp at line 214", Reports.Site("SoundInit.m_Filename"));
    EXPECT_EQ(0u, m_pAudioSystem->m_SoundInstances.Size());
}

// Definitions of one file share a sound only when they play it the same way: the positional enemy
// shot and the flat cockpit shot each play as defined, whichever comes first.
TEST_F(SoundDefinitionTest, CacheKeepsEachDefinitionsProperties)
{
    std::string Shot = ToneFile("shot-like.wav", 0.15f);
    SDefinition Positional = { Shot, true };
    Positional.m_FalloffDistance = 2.0f;
    Define("TestShipShot", Positional);
    Define("TestCockpitShot", { Shot });
    Define("TestCockpitShotToo", { Shot });

    FMODSoundInstance* pFlat = PlayInstance("TestCockpitShot", Vector(10.0f, 0.0f, 0.0f));
    FMODSoundInstance* pPositional = PlayInstance("TestShipShot", Vector(10.0f, 0.0f, 0.0f));
    FMODSoundInstance* pFlatToo = PlayInstance("TestCockpitShotToo", Vector());
    EXPECT_FALSE(pFlat->GetSound()->Is3D());
    EXPECT_TRUE(pPositional->GetSound()->Is3D());
    EXPECT_NE(pFlat->GetSound(), pPositional->GetSound());
    EXPECT_EQ(pFlat->GetSound(), pFlatToo->GetSound());
    EXPECT_EQ(2u, m_pAudioSystem->GetSoundManager()->m_Sounds.Size());

    EXPECT_EQ(1.0f, ChannelOf(pFlat)->m_Volume);
    EXPECT_EQ(0, ChannelOf(pFlat)->m_PanCalls);
    EXPECT_FLOAT_EQ(2.0f / 12.0f, ChannelOf(pPositional)->m_Volume);
    EXPECT_EQ(1.0f, ChannelOf(pPositional)->m_Pan);

    // Each file is read and handed to the mixer once per way of playing it.
    int Loads = 0;
    for (const std::string& Call : m_pMixer->m_Calls)
        Loads += Call.compare(0, 17, "CreateSampleSound") == 0;
    EXPECT_EQ(2, Loads);
}

// A streamed definition makes a new sound on every play, reading the file itself; the sound goes
// with its instance. Cached sounds stay when their instances go.
TEST_F(SoundDefinitionTest, StreamsBelongToTheirInstance)
{
    std::string File = ToneFile("streamed.wav", 0.5f);
    SDefinition Streamed = { File };
    Streamed.m_Stream = true;
    Streamed.m_Looping = true;
    Define("Streamed", Streamed);
    Define("Cached", { File });

    FMODSoundInstance* pFirst = PlayInstance("Streamed");
    FMODSoundInstance* pSecond = PlayInstance("Streamed");
    FMODSoundInstance* pCached = PlayInstance("Cached");
    EXPECT_NE(pFirst->GetSound(), pSecond->GetSound());
    EXPECT_TRUE(pFirst->GetSound()->IsStream());
    EXPECT_EQ(1u, m_pAudioSystem->GetSoundManager()->m_Sounds.Size());
    std::string Expected = "CreateStreamSound " + File + " 0 " + std::to_string(MakeToneWav(0.5f, 440.0f, 0.5f).size()) + " 1";
    EXPECT_TRUE(m_pMixer->Called(Expected));

    MixerSound FirstSound = static_cast<FMODSound*>(pFirst->GetSound())->m_Sound;
    pFirst->Stop();
    pCached->Stop();
    m_pAudioSystem->Tick(0.0f, false);
    EXPECT_TRUE(m_pMixer->m_Sounds[FirstSound].m_Released);
    EXPECT_EQ(2, m_pMixer->NumLiveSounds());   // the second stream and the cached sound
    EXPECT_EQ(1u, m_pAudioSystem->GetSoundManager()->m_Sounds.Size());
}

// New instances of a reverb category play through the "Reverb" group; others, and every sound
// with the default configuration, do not.
TEST_F(SoundDefinitionTest, ReverbCategoriesRouteNewInstances)
{
    SDefinition Cave = { ToneFile("one-second.wav", 1.0f) };
    Cave.m_Category = "Cave";
    Define("InTheCave", Cave);
    Define("Outside", { ToneFile("one-second.wav", 1.0f) });
    EXPECT_EQ(0u, ChannelOf(PlayInstance("InTheCave"))->m_Group);

    SetDefaultInt("NumReverbCategories", 2);
    SetDefaultString("ReverbCategory0", "Cave");
    SetDefaultString("ReverbCategory1", "Cave");
    RecordingMixer* pMixer = new RecordingMixer();
    FMODAudioSystem AudioSystem(pMixer);
    FMODSoundInstance* pInside = static_cast<FMODSoundInstance*>(AudioSystem.Play("InTheCave", Vector()));
    FMODSoundInstance* pOutside = static_cast<FMODSoundInstance*>(AudioSystem.Play("Outside", Vector()));
    EXPECT_EQ(pMixer->m_Group, pMixer->FindChannel(pInside->m_Channel)->m_Group);
    EXPECT_EQ(0u, pMixer->FindChannel(pOutside->m_Channel)->m_Group);
    int Routings = 0;
    for (const std::string& Call : pMixer->m_Calls)
        Routings += Call.compare(0, 15, "SetChannelGroup") == 0;
    EXPECT_EQ(1, Routings);
}

// SetReverb loads a named setting's thirteen floats; absent or non-float keys keep their defaults.
TEST_F(SoundDefinitionTest, SetReverbLoadsTheSetting)
{
    ConfigManager* pConfig = ConfigManager::GetInstance();
    HashedString Hall("Hall");
    pConfig->SetFloat(HashedString("Room"), -1000.0f, Hall);
    pConfig->SetFloat(HashedString("DecayTime"), 2.5f, Hall);
    pConfig->SetFloat(HashedString("HFReference"), 7000.0f, Hall);
    pConfig->SetBool(HashedString("Density"), true, Hall);
    m_pAudioSystem->SetReverb("Hall");
    const float Expected[ERP_Count] = { 0.0f, -1000.0f, 0.0f, 0.0f, 2.5f, 0.5f, -10000.0f, 0.02f, 0.0f, 0.04f, 100.0f, 100.0f, 7000.0f };
    for (int i = 0; i < ERP_Count; ++i)
        EXPECT_EQ(Expected[i], m_pMixer->m_DSPParameters[i]) << "parameter " << i;
}

namespace
{
void SetWords(const char* pLine)
{
    CommandConsole::GetInstance()->SetCommandLine(pLine);
}
}

// The three command words take their further words from the console; anything else is refused
// and takes nothing.
TEST_F(SoundDefinitionTest, ProcessCommandRunsTheAudioWords)
{
    Define("Commanded", { ToneFile("one-second.wav", 1.0f) });
    CommandConsole* pConsole = CommandConsole::GetInstance();

    SetWords("Music 0.5 2 extra");
    EXPECT_TRUE(m_pAudioSystem->ProcessCommand("duckcategory"));
    EXPECT_EQ(1u, pConsole->m_Words.Size());
    m_pAudioSystem->Tick(1.0f, false);
    EXPECT_FLOAT_EQ(0.75f, m_pAudioSystem->GetCategoryVolume(HashedString("Music")));

    SetWords("Drums 0.25");
    EXPECT_TRUE(m_pAudioSystem->ProcessCommand("duckcategory"));   // no duration: at once
    EXPECT_EQ(0.25f, m_pAudioSystem->GetCategoryVolume(HashedString("Drums")));

    SetWords("Commanded 1.5 -2 3x");
    EXPECT_TRUE(m_pAudioSystem->ProcessCommand("playsound"));
    ASSERT_EQ(1u, m_pAudioSystem->m_SoundInstances.Size());
    FMODSoundInstance* pInstance = static_cast<FMODSoundInstance*>(m_pAudioSystem->m_SoundInstances.Begin().GetValue());
    EXPECT_EQ(1.5f, pInstance->m_Location.x);
    EXPECT_EQ(-2.0f, pInstance->m_Location.y);
    EXPECT_EQ(3.0f, pInstance->m_Location.z);

    SetWords("Commanded");
    EXPECT_TRUE(m_pAudioSystem->ProcessCommand("playsound"));   // missing coordinates: the origin
    EXPECT_EQ(2u, m_pAudioSystem->m_SoundInstances.Size());

    ConfigManager::GetInstance()->SetFloat(HashedString("DecayTime"), 4.0f, HashedString("Cellar"));
    SetWords("Cellar");
    EXPECT_TRUE(m_pAudioSystem->ProcessCommand("setreverb"));
    EXPECT_EQ(4.0f, m_pMixer->m_DSPParameters[ERP_DecayTime]);

    const char* Refused[] = { "DuckCategory", "playsound2", "", "setreverb " };
    for (const char* pWord : Refused)
    {
        SetWords("Music 0 0");
        EXPECT_FALSE(m_pAudioSystem->ProcessCommand(pWord)) << pWord;
        EXPECT_EQ(3u, pConsole->m_Words.Size()) << pWord;
    }
    SetWords("");
}

// A sound file that is missing, empty, cut short or not a sound at all: the missing file is
// reported by the file stream once, and every later play of the definition is silent without
// another report; each instance ends at the next Tick.
TEST_F(SoundDefinitionTest, BadFilesStaySilentWithoutRepeatedReports)
{
    std::vector<unsigned char> Tone = MakeToneWav(0.5f, 440.0f, 0.5f);
    std::string Empty = TempPath("empty.wav");
    std::string Text = TempPath("text.wav");
    std::string Header = TempPath("header-only.wav");
    WriteBytes(Empty, {});
    WriteBytes(Text, std::vector<unsigned char>(std::begin("not a sound"), std::end("not a sound")));
    WriteBytes(Header, std::vector<unsigned char>(Tone.begin(), Tone.begin() + 30));
    Define("MissingFile", { TempPath("no-such-file.wav") });
    Define("EmptyFile", { Empty });
    Define("TextFile", { Text });
    Define("HeaderOnlyFile", { Header });

    ReportCapture Reports;
    for (int Round = 0; Round < 3; ++Round)
    {
        for (const char* pName : { "MissingFile", "EmptyFile", "TextFile", "HeaderOnlyFile" })
        {
            ISoundInstance* pInstance = m_pAudioSystem->Play(pName, Vector());
            ASSERT_NE(nullptr, pInstance) << pName;
            EXPECT_TRUE(pInstance->IsFinished()) << pName;
        }
        m_pAudioSystem->Tick(0.0f, false);
        EXPECT_EQ(0u, m_pAudioSystem->m_SoundInstances.Size());
    }
    EXPECT_EQ(1u, Reports.Count("m_TheFile"));
    EXPECT_EQ(1u, Reports.Total());
    std::string Missing = "Couldn't open file: " + TempPath("no-such-file.wav") + "\n";
    size_t First = Reports.s_Standard.find(Missing);
    EXPECT_NE(std::string::npos, First);
    EXPECT_EQ(std::string::npos, Reports.s_Standard.find(Missing, First + 1));
    EXPECT_EQ(4u, m_pAudioSystem->GetSoundManager()->m_Sounds.Size());
    EXPECT_EQ(0, m_pMixer->NumLiveSounds());
}
