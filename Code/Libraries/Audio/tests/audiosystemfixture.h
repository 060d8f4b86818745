// audiosystemfixture -- an audio system over the recording mixer, sound definitions and tone files.
#pragma once

#include "audiotestsupport.h"
#include "configmanager.h"
#include "fmodaudiosystem.h"
#include "fmodsoundinstance.h"
#include "isound.h"
#include "recordingmixer.h"
#include "soundmanager.h"

#include <gtest/gtest.h>
#include <string>

// What a sound definition sets; empty fields are left unset.
struct SDefinition
{
    SDefinition(const std::string& Source = "", bool Is3D = false) : m_Source(Source), m_3DSound(Is3D) {}

    std::string m_Source;
    bool m_3DSound = false;
    bool m_Stream = false;
    bool m_Looping = false;
    float m_FalloffDistance = -1.0f;   // below 0: not set
    std::string m_Category;
};

// sets the definition's keys in its context
void Define(const char* pName, const SDefinition& Definition);
// a float in the default context
void SetDefaultFloat(const char* pKey, float Value);
// an int in the default context
void SetDefaultInt(const char* pKey, int Value);
// a string in the default context
void SetDefaultString(const char* pKey, const char* pValue);
// the first four pause and reverb category names read as absent
void ClearCategoryNames();
// a mono 44.1 kHz tone file, made once per name
std::string ToneFile(const char* pName, float Seconds);

// A fresh audio system over a recording mixer, with the listener at the origin looking along +Y.
// Settings a test puts in the default context are set back to neutral values afterwards.
class AudioSystemTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Play, as the concrete instance
    FMODSoundInstance* PlayInstance(const char* pDefinition, const Vector& Location = Vector());
    // the instance's channel in the mixer
    RecordingMixer::SChannel* ChannelOf(ISoundInstance* pInstance);

    RecordingMixer* m_pMixer = nullptr;
    FMODAudioSystem* m_pAudioSystem = nullptr;
};

// A package holding a plain and a compressed tone ("Sounds/Packed.wav", "Sounds/Squeezed.wav"),
// open while the fixture lives.
class PackagedSoundTest : public AudioSystemTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::vector<unsigned char> m_Tone;   // the half-second tone stored under both names
    std::string m_Package;
};
