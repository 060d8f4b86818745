// soundmanager -- the cache of loaded (not streamed) sounds.
#include "soundmanager.h"

#include "iaudiosystem.h"
#include "isound.h"

#include <cstring>

bool SSoundKey::operator==(const SSoundKey& Other) const
{
    return m_Filename == Other.m_Filename && m_Category == Other.m_Category && m_FalloffBits == Other.m_FalloffBits &&
           m_Is3D == Other.m_Is3D && m_IsLooping == Other.m_IsLooping;
}

// Orders by the first field that differs. A new field belongs here, in operator== and in MakeKey,
// or definitions differing only in it could share one sound.
bool SSoundKey::operator<(const SSoundKey& Other) const
{
    if (m_Filename != Other.m_Filename)
        return m_Filename < Other.m_Filename;
    if (m_Category != Other.m_Category)
        return m_Category < Other.m_Category;
    // Compared as unsigned bits, so NaN has a place too; the order is not numeric: -1.0f
    // (0xBF800000) sorts after 2.0f (0x40000000).
    if (m_FalloffBits != Other.m_FalloffBits)
        return m_FalloffBits < Other.m_FalloffBits;
    if (m_Is3D != Other.m_Is3D)
        return m_Is3D < Other.m_Is3D;
    return m_IsLooping < Other.m_IsLooping;
}

SoundManager::SoundManager(IAudioSystem* pAudioSystem)
    : m_AudioSystem(pAudioSystem)
{
}

SoundManager::~SoundManager()
{
    // Pointers that GetSound handed out dangle after this loop.
    for (Map<SSoundKey, ISound*>::Iterator Iter = m_Sounds.Begin(); Iter != m_Sounds.End(); ++Iter)
        delete Iter.GetValue();
    m_Sounds.Clear();
}

SSoundKey SoundManager::MakeKey(const SSoundInit& SoundInit)
{
    SSoundKey Key;
    Key.m_Filename = HashedString(SoundInit.m_Filename);
    Key.m_Category = SoundInit.m_Category;
    // Copies the bits rather than converting: a cast to unsigned would turn 1.25 and 1.5 both into
    // 1 and merge their keys.
    memcpy(&Key.m_FalloffBits, &SoundInit.m_FalloffDistance, sizeof(Key.m_FalloffBits));
    Key.m_Is3D = SoundInit.m_Is3D;
    Key.m_IsLooping = SoundInit.m_IsLooping;
    return Key;
}

ISound* SoundManager::GetSound(const SSoundInit& SoundInit)
{
    SSoundKey Key = MakeKey(SoundInit);
    Map<SSoundKey, ISound*>::Iterator Iter = m_Sounds.Find(Key);
    if (Iter != m_Sounds.End())
        return Iter.GetValue();
    ISound* pSound = m_AudioSystem ? m_AudioSystem->CreateSound(SoundInit) : nullptr;
    // A null result is not cached, so the next request for the same key tries again.
    if (pSound)
        m_Sounds.Insert(Key, pSound);
    return pSound;
}
