// wavetable -- the table of waves the game plays through.
#include "wavetable.h"

//----------------------------------------------------------------------------------
// Global Variables Definition
//----------------------------------------------------------------------------------
Array<SWave> g_Waves;

//----------------------------------------------------------------------------------
// Waves
//----------------------------------------------------------------------------------
static void AddWave(bool ShipsFire, unsigned int NumSpawns, bool IsBossWave, SEntity::EEntityType PUpType, unsigned int NextWaveIndex)
{
    SWave Wave;
    Wave.m_ShipsFire = ShipsFire;
    Wave.m_NumSpawns = NumSpawns;
    Wave.m_IsBossWave = IsBossWave;
    Wave.m_PUpType = PUpType;
    Wave.m_NextWaveIndex = NextWaveIndex;
    g_Waves.PushBack(Wave);
}

// Wave 0 is played once per game; after the last wave the sequence loops back to index 1.
void BuildWaves()
{
    //      ShipsFire  Spawns  Boss   Power-up                 Next
    AddWave(false,     2,      false, SEntity::EET_None,       1);
    AddWave(true,      2,      false, SEntity::EET_None,       2);
    AddWave(true,      4,      false, SEntity::EET_PUpPower,   3);
    AddWave(true,      4,      false, SEntity::EET_None,       4);
    AddWave(true,      1,      true,  SEntity::EET_PUpHeal,    5);
    AddWave(true,      4,      false, SEntity::EET_None,       6);
    AddWave(true,      6,      false, SEntity::EET_PUpSpread,  7);
    AddWave(true,      4,      false, SEntity::EET_None,       8);
    AddWave(true,      3,      true,  SEntity::EET_PUpHeal,    1);
}

