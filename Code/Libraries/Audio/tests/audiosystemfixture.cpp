// audiosystemfixture -- an audio system over the recording mixer, sound definitions and tone files.
#include "audiosystemfixture.h"

#include "package.h"

#include <map>

// Sets up and takes down the audio system that tests play sounds through, and writes the
// configuration for it. Define and the SetDefault functions write to the single ConfigManager,
// whose values outlive a test, so TearDown puts the shared defaults back. A test plays through
// PlayInstance and follows the result into the recording mixer with ChannelOf.
static const HashedString kDefaultContext;

// Unset fields are skipped rather than erased: defining a name again keeps its earlier source,
// falloff or category unless a new one is given, while the three flags are overwritten each time.
void Define(const char* pName, const SDefinition& Definition)
{
    ConfigManager* pConfig = ConfigManager::GetInstance();
    HashedString Context(pName);
    if (!Definition.m_Source.empty())
        pConfig->SetString(HashedString("Source"), Definition.m_Source.c_str(), Context);
    pConfig->SetBool(HashedString("3DSound"), Definition.m_3DSound, Context);
    pConfig->SetBool(HashedString("Stream"), Definition.m_Stream, Context);
    pConfig->SetBool(HashedString("Looping"), Definition.m_Looping, Context);
    // Zero is a real distance and is written; only a negative value means unset.
    if (Definition.m_FalloffDistance >= 0.0f)
        pConfig->SetFloat(HashedString("FalloffDistance"), Definition.m_FalloffDistance, Context);
    if (!Definition.m_Category.empty())
        pConfig->SetString(HashedString("Category"), Definition.m_Category.c_str(), Context);
}

void SetDefaultFloat(const char* pKey, float Value)
{
    ConfigManager::GetInstance()->SetFloat(HashedString(pKey), Value, kDefaultContext);
}

void SetDefaultInt(const char* pKey, int Value)
{
    ConfigManager::GetInstance()->SetInt(HashedString(pKey), Value, kDefaultContext);
}

void SetDefaultString(const char* pKey, const char* pValue)
{
    ConfigManager::GetInstance()->SetString(HashedString(pKey), pValue, kDefaultContext);
}

// The name alone is the key: after ToneFile("long.wav", 10.0f), asking for "long.wav" at another
// length returns the ten-second file.
std::string ToneFile(const char* pName, float Seconds)
{
    static std::map<std::string, std::string> s_Made;
    // A new name gets an empty entry here, and the reference lets the assignment below fill it in
    // the map.
    std::string& Path = s_Made[pName];
    if (Path.empty())
    {
        Path = TempPath(pName);
        WriteBytes(Path, MakeToneWav(Seconds, 440.0f, 0.5f));
    }
    return Path;
}

void AudioSystemTest::SetUp()
{
    m_pMixer = new RecordingMixer();
    m_pAudioSystem = new FMODAudioSystem(m_pMixer);
    SAudioListener Listener;
    Listener.m_Forward = Vector(0.0f, 1.0f, 0.0f);
    Listener.m_Right = Vector(1.0f, 0.0f, 0.0f);
    Listener.m_Up = Vector(0.0f, 0.0f, 1.0f);
    m_pAudioSystem->SetListener(Listener);
}

void AudioSystemTest::TearDown()
{
    // The mixer is not deleted here; only the audio system is.
    delete m_pAudioSystem;
    SetDefaultFloat("PanBiasNear", 0.0f);
    SetDefaultFloat("PanBiasFar", 0.0f);
    SetDefaultFloat("RearAttenuation", 0.0f);
    SetDefaultInt("NumPauseCategories", 0);
    SetDefaultInt("NumReverbCategories", 0);
    SetDefaultInt("MaxChannels", 32);
    ClearCategoryNames();
}

void ClearCategoryNames()
{
    // A value of another type reads as absent.
    for (int i = 0; i < 4; ++i)
    {
        // Only indices 0 to 3 are covered, so a test that names a category 4 has to clear it
        // itself.
        ConfigManager::GetInstance()->SetBool(HashedString(SimpleString::PrintF("PauseCategory%d", i)), false, kDefaultContext);
        ConfigManager::GetInstance()->SetBool(HashedString(SimpleString::PrintF("ReverbCategory%d", i)), false, kDefaultContext);
    }
}

FMODSoundInstance* AudioSystemTest::PlayInstance(const char* pDefinition, const Vector& Location)
{
    return static_cast<FMODSoundInstance*>(m_pAudioSystem->Play(pDefinition, Location));
}

// Takes null, so the result of a Play that gave no instance can be passed straight in.
RecordingMixer::SChannel* AudioSystemTest::ChannelOf(ISoundInstance* pInstance)
{
    return pInstance ? m_pMixer->FindChannel(static_cast<FMODSoundInstance*>(pInstance)->m_Channel) : nullptr;
}

void PackagedSoundTest::SetUp()
{
    AudioSystemTest::SetUp();
    m_Tone = MakeToneWav(0.5f, 440.0f, 0.5f);
    PackageWriter Writer;
    Writer.AddFile("Sounds/Other.bin", "padding", 7, false);
    Writer.AddFile("Sounds/Packed.wav", m_Tone.data(), unsigned(m_Tone.size()), false);
    Writer.AddFile("Sounds/Squeezed.wav", m_Tone.data(), unsigned(m_Tone.size()), true);
    m_Package = TempPath("sounds.qpak");
    // A failed assertion leaves SetUp and skips the test body, but googletest still runs TearDown.
    ASSERT_TRUE(Writer.Save(m_Package.c_str()));
    ASSERT_TRUE(OpenPackage(m_Package.c_str()));
}

void PackagedSoundTest::TearDown()
{
    ClosePackage();
    AudioSystemTest::TearDown();
}
