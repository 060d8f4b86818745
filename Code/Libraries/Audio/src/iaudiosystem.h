// iaudiosystem -- the game's one audio object: named sound definitions played at a place, one
// listener for positional sound, category volume fades, and the audio text commands.
//
// Sound definitions and audio settings are configuration contexts (see configmanager.h); the game
// never names a file. The system owns every instance it starts and deletes each at the first Tick
// that finds it finished, after running the delete callbacks on it.
#pragma once

#include "hashedstring.h"
#include "matrix.h"
#include "simplestring.h"

class ISound;
class ISoundInstance;
class SoundManager;
struct SSoundInit;

// Where the game hears from: a position and unit axes. m_Up is kept but nothing reads it.
struct SAudioListener
{
    Vector m_Location;
    Vector m_Forward;
    Vector m_Right;
    Vector m_Up;
};

// Run on every finished instance just before it is deleted.
struct SInstanceDeleteCallback
{
    void (*m_Callback)(void* pUserData, ISoundInstance* pInstance) = nullptr;
    void* m_UserData = nullptr;   // handed back as the first argument
};

class IAudioSystem
{
public:
    virtual ~IAudioSystem() {}

    // once per frame: mixer, fades, then every instance
    virtual void Tick(float DeltaTime, bool GamePaused) = 0;
    // the cache of loaded sounds, made on the first call
    virtual SoundManager* GetSoundManager() = 0;
    // a new sound owned by the caller
    virtual ISound* CreateSound(const SSoundInit& SoundInit) = 0;
    // registers an instance; the system now owns it
    virtual void AddSoundInstance(ISoundInstance* pSoundInstance) = 0;
    // true until the instance is deleted
    virtual bool HasSoundInstance(ISoundInstance* pSoundInstance) = 0;
    // busy voices of the mixer
    virtual int GetNumChannelsPlaying() = 0;
    // deletes every instance, without delete callbacks
    virtual void FreeSoundInstances() = 0;
    // copies the listener for this frame's 3D updates
    virtual void SetListener(const SAudioListener& Listener) = 0;
    // the listener last set (all zero before)
    virtual const SAudioListener& GetListener() const = 0;
    // starts an instance of a definition at a world position
    virtual ISoundInstance* Play(const SimpleString& DefinitionName,
                                 const Vector& Location) = 0;
    // loads a reverb setting ("" the default context)
    virtual void SetReverb(const SimpleString& Name) = 0;
    // the category's current gain, 1 if never ducked
    virtual float GetCategoryVolume(const HashedString& Category) const = 0;
    // fades the category's gain to Volume over Duration seconds
    virtual void DuckCategory(const HashedString& Category, float Volume,
                              float Duration) = 0;
    // appends a callback; none can be removed
    virtual void AddInstanceDeleteCallback(const SInstanceDeleteCallback& Callback) = 0;
    // runs "duckcategory", "playsound" or "setreverb"
    virtual bool ProcessCommand(const SimpleString& CommandWord) = 0;
    // true once the mix could not be written whole to its WAV file
    virtual bool HasOutputFailed() = 0;
    // scales every instance's gain, 0 to 1 (1 at first); live ones at once
    virtual void SetMasterVolume(float Volume) = 0;
    // the master volume last set
    virtual float GetMasterVolume() const = 0;
    // holds every live instance where it is, or lets them all go on
    virtual void SetAllPaused(bool Paused) = 0;
};

// Where the audio system's mix goes.
enum EAudioOutput
{
    EAO_Device,    // the sound device; silent (sounds still play and end in time) when none opens
    EAO_WavFile,   // a WAV file, mixed in step with Tick instead of in real time
    EAO_Silent,    // nowhere: every sound plays and ends in time, and nothing is heard
};

struct SAudioOutput
{
    EAudioOutput m_Kind = EAO_Device;
    const char*  m_pWavFile = nullptr;   // EAO_WavFile: the file to write
};

// false where the platform's mixer cannot write its mix to a WAV file (Windows)
bool CanWriteAudioWavFile();
// the audio system over the platform's mixer, its settings read from the configuration
IAudioSystem* CreateAudioSystem(const SAudioOutput& Output);
