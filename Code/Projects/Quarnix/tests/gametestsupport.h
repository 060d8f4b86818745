// gametestsupport -- shared helpers of the game-rule tests: a game started from a known seed, a
// scripted keyboard, a fixed frame step, an audio system that records what is played, and
// placing enemies and shots by hand.
#pragma once

#include "nullaudiosystem.h"
#include "worldtestsupport.h"

#include "clock.h"
#include "frame.h"
#include "game.h"
#include "iaudiosystem.h"
#include "memoryconsole.h"
#include "options.h"
#include "platformkeys.h"
#include "player.h"
#include "shots.h"
#include "waves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

constexpr float kSpreadYaw = 0.43633232f;   // side shots of a spread volley

// Keys held by the test, read by the keyboard at every frame's tick.
class ScriptedKeys : public IKeyStateSource
{
public:
    void Poll() override {}
    bool IsKeyDown(unsigned VirtualKey) const override { return VirtualKey < 256 && m_Down[VirtualKey]; }
    void ReadKeys(SKeySnapshot& Keys) const override { ReadEachKey(*this, Keys); }

    void Press(unsigned VirtualKey) { m_Down[VirtualKey] = true; }
    void Release(unsigned VirtualKey) { m_Down[VirtualKey] = false; }
    void ReleaseAll()
    {
        for (bool& Down : m_Down)
            Down = false;
    }

private:
    bool m_Down[256] = {};
};

// One Play call.
struct SPlayedSound
{
    std::string m_Name;
    Vector      m_Location;
};

// An audio system that plays nothing and remembers every Play and SetListener call.
class RecordingAudioSystem : public NullAudioSystem
{
public:
    ISoundInstance* Play(const SimpleString& DefinitionName, const Vector& Location) override
    {
        m_Played.push_back(SPlayedSound{DefinitionName.CStr(), Location});
        return nullptr;
    }
    void SetListener(const SAudioListener& Listener) override
    {
        m_Listeners.push_back(Listener);
        NullAudioSystem::SetListener(Listener);
    }
    void Tick(float, bool) override { ++m_Ticks; }

    // Play calls of one definition.
    int Count(const char* pName) const
    {
        int Found = 0;
        for (const SPlayedSound& Sound : m_Played)
            Found += Sound.m_Name == pName ? 1 : 0;
        return Found;
    }

    // The names played, in order.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> Result;
        for (const SPlayedSound& Sound : m_Played)
            Result.push_back(Sound.m_Name);
        return Result;
    }

    void Forget()
    {
        m_Played.clear();
        m_Listeners.clear();
        m_Ticks = 0;
    }

    std::vector<SPlayedSound>   m_Played;      // every Play, in order
    std::vector<SAudioListener> m_Listeners;   // every SetListener, in order
    int                         m_Ticks = 0;
};

// A game started afresh from kWorldTestSeed, with frames of 1/64 s unless a test says otherwise.
// The audio record and the check reports start empty after StartGame.
class GameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static MemoryConsole s_Screen;
        PlatformSetStdConsoleOutput(&s_Screen);
        g_Renderer.Initialize();

        RebuildContent();
        m_pPreviousAudio = g_AudioSystem;
        g_AudioSystem = &m_Audio;
        m_pPreviousKeys = GetKeyStateSource();
        SetKeyStateSource(&m_Keys);
        g_Keyboard.Tick(0.0f);   // both snapshots all up: no edge left over from an earlier test
        g_Keyboard.Tick(0.0f);
        SetStep(1.0f / 64.0f);
        m_PreviousFps = g_Options.m_Fps;
        g_Options.m_Fps = 0;     // frames as fast as they come: no frame cap
        g_Running = true;

        StartGame();
        m_Audio.Forget();
        ReportCatcher::Reports().clear();
    }

    void TearDown() override
    {
        SetKeyStateSource(m_pPreviousKeys);
        g_AudioSystem = m_pPreviousAudio;
        g_Options.m_Fps = m_PreviousFps;
    }

    static void SetStep(float Seconds) { g_Clock.SetFixedDeltaTime(Seconds); }

    // Runs Count frames, stopping early at a frame that ends the game; the last frame's result.
    static bool RunFrames(int Count)
    {
        bool Going = true;
        for (int i = 0; i < Count && Going; ++i)
            Going = RunFrame();
        return Going;
    }

    // The running wave spawns nothing more for a long while.
    static void HoldWave() { g_CurrentWave->m_SpawnTimer = 1.0e6f; }

    // A live ship or boss in Slot at Location (the player's height unless given) with heading Yaw,
    // gun and engine sound far from due.
    static SEntity& PlaceEnemy(Array<SEntity>& Pool, unsigned Slot, const Vector& Location, float Yaw)
    {
        SEntity& Enemy = Pool[Slot];
        Enemy.m_Dead = false;
        Enemy.m_Location = Location;
        Enemy.m_Orientation = Vector(0.0f, 0.0f, Yaw);
        Enemy.m_Timer = 100.0f;
        Enemy.m_SoundTimer = 100.0f;
        return Enemy;
    }

    static SEntity& PlaceShip(unsigned Slot, const Vector& Location, float Yaw = 0.0f)
    {
        return PlaceEnemy(g_Ships, Slot, Location, Yaw);
    }

    static SEntity& PlaceBoss(unsigned Slot, const Vector& Location, float Yaw = 0.0f)
    {
        return PlaceEnemy(g_Bosses, Slot, Location, Yaw);
    }

    static unsigned CountLive(Array<SEntity>& Pool, unsigned Count)
    {
        unsigned Live = 0;
        for (unsigned i = 0; i < Count; ++i)
            Live += Pool[i].m_Dead ? 0 : 1;
        return Live;
    }

    // The live shots, by slot.
    static std::vector<SEntity*> LiveShots()
    {
        std::vector<SEntity*> Shots;
        for (unsigned i = 0; i < kNumShots; ++i)
            if (!g_Shots[i].m_Dead)
                Shots.push_back(&g_Shots[i]);
        return Shots;
    }

    // The text of Length cells of a screen row from Column on.
    static std::string ScreenText(int Column, int Row, int Length)
    {
        std::string Text;
        for (int i = 0; i < Length; ++i)
            Text += CellChar(Column + i, Row);
        return Text;
    }

    ScriptedKeys         m_Keys;
    RecordingAudioSystem m_Audio;
    ReportCatcher        m_Reports;

private:
    IAudioSystem*    m_pPreviousAudio = nullptr;
    IKeyStateSource* m_pPreviousKeys = nullptr;
    int              m_PreviousFps = -1;
};

inline ::testing::AssertionResult NearVector(const Vector& Actual, const Vector& Expected, float Tolerance = 1.0e-5f)
{
    if (std::fabs(Actual.x - Expected.x) <= Tolerance && std::fabs(Actual.y - Expected.y) <= Tolerance &&
        std::fabs(Actual.z - Expected.z) <= Tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << Actual.x << ", " << Actual.y << ", " << Actual.z << ") is not ("
                                         << Expected.x << ", " << Expected.y << ", " << Expected.z << ")";
}
