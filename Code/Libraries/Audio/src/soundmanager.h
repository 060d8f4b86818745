// soundmanager -- the cache of loaded (not streamed) sounds.
//
// A file loaded for one definition is shared by every definition that plays it the same way:
// the key is the file name together with the properties a sound carries (3D, looping, falloff
// distance, category), so a positional and a flat definition of one file get a sound each. A
// sound whose file failed to load stays cached, silent, and is not loaded again.
#pragma once

#include "hashedstring.h"
#include "map.h"

class IAudioSystem;
class ISound;
struct SSoundInit;

// What makes two definitions share one loaded sound.
struct SSoundKey
{
    HashedString m_Filename;
    HashedString m_Category;
    // the falloff distance's bits: equal distances match, and so does NaN itself
    unsigned m_FalloffBits;
    bool m_Is3D;
    bool m_IsLooping;

    bool operator==(const SSoundKey& Other) const;
    bool operator<(const SSoundKey& Other) const;
};

class SoundManager
{
public:
    explicit SoundManager(IAudioSystem* pAudioSystem);
    ~SoundManager();                                    // deletes every cached sound

    // the cached sound, made by the audio system on first request
    ISound* GetSound(const SSoundInit& SoundInit);
    static SSoundKey MakeKey(const SSoundInit& SoundInit);

    Map<SSoundKey, ISound*> m_Sounds;                   // owned
    IAudioSystem* m_AudioSystem;                        // makes the sounds

private:
    SoundManager(const SoundManager&);
    SoundManager& operator=(const SoundManager&);
};
