// nullaudiosystem -- an audio system that takes every call and plays nothing, for tests and benchmarks.
#pragma once

#include "iaudiosystem.h"

// Keeps only the listener, so GetListener answers what SetListener was given; everything else
// is ignored or answers "nothing". Tests derive from it to record the calls they check.
class NullAudioSystem : public IAudioSystem
{
public:
    void Tick(float, bool) override {}
    SoundManager* GetSoundManager() override { return nullptr; }
    ISound* CreateSound(const SSoundInit&) override { return nullptr; }
    void AddSoundInstance(ISoundInstance*) override {}
    bool HasSoundInstance(ISoundInstance*) override { return false; }
    int GetNumChannelsPlaying() override { return 0; }
    void FreeSoundInstances() override {}
    void SetListener(const SAudioListener& Listener) override { m_Listener = Listener; }
    const SAudioListener& GetListener() const override { return m_Listener; }
    ISoundInstance* Play(const SimpleString&, const Vector&) override { return nullptr; }
    void SetReverb(const SimpleString&) override {}
    float GetCategoryVolume(const HashedString&) const override { return 1.0f; }
    void DuckCategory(const HashedString&, float, float) override {}
    void AddInstanceDeleteCallback(const SInstanceDeleteCallback&) override {}
    bool ProcessCommand(const SimpleString&) override { return false; }
    bool HasOutputFailed() override { return false; }
    void SetMasterVolume(float Volume) override { m_MasterVolume = Volume; }
    float GetMasterVolume() const override { return m_MasterVolume; }
    void SetAllPaused(bool) override {}

private:
    SAudioListener m_Listener{};
    float m_MasterVolume = 1.0f;
};
