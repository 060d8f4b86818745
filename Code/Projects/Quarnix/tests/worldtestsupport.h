// worldtestsupport -- shared helpers of the world tests: content built from a known seed, the
// camera at the start, reading the screen, and catching check reports.
#pragma once

#include "asciirenderer.h"
#include "camera.h"
#include "colors.h"
#include "content.h"
#include "draw.h"
#include "entities.h"
#include "meshes.h"
#include "platformmessagebox.h"
#include "randomgenerator.h"
#include "sounddefinitions.h"
#include "wavetable.h"

#include <cstdint>
#include <string>
#include <vector>

// The seed every world test builds its content from.
constexpr uint32_t kWorldTestSeed = 20240611;

// Throws away whatever content exists and builds it again from Seed, so a test sees the same trees
// and horizon whatever ran before it in this process.
inline void RebuildContent(uint32_t Seed = kWorldTestSeed)
{
    g_Entities.Clear();
    g_Waves.Clear();
    Array<SEntity>* Pools[] = {&g_Ships, &g_Bosses, &g_Trees, &g_Shots, &g_Explosions, &g_SpawnEffects};
    for (Array<SEntity>* pPool : Pools)
        pPool->Clear();
    SMesh* Meshes[] = {&g_ShipMesh,       &g_BossMesh,         &g_CockpitMesh, &g_TreeMesh,   &g_ShotMesh,
                       &g_HorizonMesh,    &g_ExplosionMesh,    &g_SpawnEffectMesh, &g_Crack1Mesh, &g_Crack2Mesh,
                       &g_PUpHealMesh,    &g_PUpSpreadMesh,    &g_PUpPowerMesh};
    for (SMesh* pMesh : Meshes)
    {
        pMesh->m_Vertices.Clear();
        pMesh->m_Colors.Clear();
        pMesh->m_Chars.Clear();
    }
    SEntity* Singles[] = {&g_Player, &g_Crack1, &g_Crack2, &g_PUpHeal, &g_PUpSpread, &g_PUpPower, &g_Horizon};
    for (SEntity* pSingle : Singles)
    {
        pSingle->m_Location = Vector();
        pSingle->m_Orientation = Vector();
    }
    SeedRandom(Seed);
    InitContent();
}

// The camera where a game starts: in the cockpit at (0, 0, 0.5), looking along +Y.
inline void LookFromStart()
{
    g_Camera.m_Location = Vector(0.0f, 0.0f, 0.5f);
    g_Camera.m_Orientation = Vector(0.0f, 0.0f, 0.0f);
    SetCameraMatrices();
    SetWorldMatrix(Matrix());
}

// The camera at the world origin, looking along +Y: the view of the cell-mapping examples.
inline void LookFromOrigin()
{
    g_Camera.m_Location = Vector(0.0f, 0.0f, 0.0f);
    g_Camera.m_Orientation = Vector(0.0f, 0.0f, 0.0f);
    SetCameraMatrices();
    SetWorldMatrix(Matrix());
}

inline char CellChar(int Column, int Row)
{
    return char(g_Renderer.m_Buffer[Row * g_Renderer.m_BufferSize.X + Column].m_Char & 0xFF);
}

inline int CellColor(int Column, int Row)
{
    return g_Renderer.m_Buffer[Row * g_Renderer.m_BufferSize.X + Column].m_Attributes & 0xFF;
}

// A written cell of the screen.
struct SCellPos
{
    int m_Column;
    int m_Row;
    bool operator==(const SCellPos& Other) const { return m_Column == Other.m_Column && m_Row == Other.m_Row; }
};

// Every cell that is not blank with attribute 0, row by row.
inline std::vector<SCellPos> WrittenCells()
{
    std::vector<SCellPos> Cells;
    for (int Row = 0; Row < g_Renderer.m_BufferSize.Y; ++Row)
        for (int Column = 0; Column < g_Renderer.m_BufferSize.X; ++Column)
            if (CellChar(Column, Row) != ' ' || CellColor(Column, Row) != 0)
                Cells.push_back(SCellPos{Column, Row});
    return Cells;
}

// Collects check reports while alive. Answers Retry, so a site keeps reporting in later tests.
class ReportCatcher
{
public:
    ReportCatcher() : m_Previous(SetMessageBoxHandler(&ReportCatcher::Catch)) { Reports().clear(); }
    ~ReportCatcher() { SetMessageBoxHandler(m_Previous); }

    static std::vector<std::string>& Reports()
    {
        static std::vector<std::string> s_Reports;
        return s_Reports;
    }

    // Reports whose text contains Fragment.
    static int Count(const char* Fragment)
    {
        int Found = 0;
        for (const std::string& Report : Reports())
            if (Report.find(Fragment) != std::string::npos)
                ++Found;
        return Found;
    }

private:
    static EMessageBoxResult Catch(const char* pText, const char*)
    {
        Reports().push_back(pText ? pText : "");
        return EMBR_Retry;
    }

    MessageBoxHandler m_Previous;
};
