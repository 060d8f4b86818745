// sounddefinitions -- the game's sound definitions, written into the configuration manager.
//
// Each definition is a configuration context named after the sound; the audio system reads its
// file name and how it plays from there when the sound is played.
#include "sounddefinitions.h"

#include "configmanager.h"
#include "hashedstring.h"

//----------------------------------------------------------------------------------
// Types
//----------------------------------------------------------------------------------
// One sound definition: a configuration context named after the sound.
struct SSoundDefinition
{
    const SimpleString* m_Name;            // context name
    const char*         m_Source;          // "Source": file name
    bool                m_3DSound;         // "3DSound": positional
    float               m_FalloffDistance; // "FalloffDistance", set only when above zero
};

//----------------------------------------------------------------------------------
// Global Variables Definition
//----------------------------------------------------------------------------------
SimpleString g_BossSound("Boss");
SimpleString g_ExplosionSound("Explosion");
SimpleString g_HitSound("Hit");
SimpleString g_PowerShotSound("PowerShot");
SimpleString g_PUpSound("PUp");
SimpleString g_ShipSound("Ship");
SimpleString g_ShipShotSound("ShipShot");
SimpleString g_CockpitShotSound("CockpitShot");
SimpleString g_SpawnSound("Spawn");
SimpleString g_WaveSound("Wave");

//----------------------------------------------------------------------------------
// Definitions
//----------------------------------------------------------------------------------
// Each definition is a configuration context; its variables are set in a fixed order.
void DefineSounds()
{
    static const SSoundDefinition Definitions[] = {
        { &g_BossSound,        "boss.wav",      true,  5.0f },
        { &g_ExplosionSound,   "explosion.wav", true,  3.0f },
        { &g_HitSound,         "hit.wav",       false, 0.0f },
        { &g_PowerShotSound,   "powershot.wav", false, 0.0f },
        { &g_PUpSound,         "pup.wav",       false, 0.0f },
        { &g_ShipSound,        "ship.wav",      true,  2.0f },
        { &g_ShipShotSound,    "shot.wav",      true,  2.0f },
        { &g_CockpitShotSound, "shot.wav",      false, 0.0f },
        { &g_SpawnSound,       "spawn.wav",     true,  1.0f },
        { &g_WaveSound,        "wave.wav",      false, 0.0f },
    };
    static const HashedString k3DSound("3DSound");
    static const HashedString kSource("Source");
    static const HashedString kStream("Stream");
    static const HashedString kLooping("Looping");
    static const HashedString kFalloffDistance("FalloffDistance");

    ConfigManager* pConfig = ConfigManager::GetInstance();
    for (const SSoundDefinition& Definition : Definitions)
    {
        const HashedString Context(*Definition.m_Name);
        pConfig->SetBool(k3DSound, Definition.m_3DSound, Context);
        pConfig->SetString(kSource, Definition.m_Source, Context);
        pConfig->SetBool(kStream, false, Context);
        pConfig->SetBool(kLooping, false, Context);
        if (Definition.m_FalloffDistance > 0.0f)
            pConfig->SetFloat(kFalloffDistance, Definition.m_FalloffDistance, Context);
    }
}

