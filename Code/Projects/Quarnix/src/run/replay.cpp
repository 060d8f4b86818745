// replay -- recording a game (--record FILE) and playing a recording back (--replay FILE).
#include "replay.h"

#include "clock.h"
#include "entities.h"
#include "escapetext.h"
#include "idatastream.h"
#include "meshes.h"
#include "options.h"
#include "platformkeys.h"
#include "platformscreen.h"
#include "platformtimer.h"
#include "replayfile.h"
#include "statedump.h"
#include "wavetable.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <zlib.h>

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
// The game's version as recordings name it. Raise it with every change to a game rule, so that a
// recording made under the old rules is refused rather than played differently.
static const char kGameVersion[] = "Quarnix 1";
// In a terminal no recorded step holds the player up for longer than this (a recording of a long
// pause, or a file of huge steps); the game still gets the recorded step.
static const double kMaxStepWaitSeconds = 1.0;
// How often a replay's wait looks at the keys: Escape ends the replay within this.
static const double kKeySliceSeconds = 0.02;

//----------------------------------------------------------------------------------
// Types
//----------------------------------------------------------------------------------
// Sums the CRC-32 of everything written to it; reads nothing.
class CrcStream : public IDataStream
{
public:
    int Read(int, void*) override { return 0; }
    int Write(int NumBytes, const void* pBuffer) override
    {
        if (NumBytes < 0)
            return 0;
        m_Crc = uint32_t(crc32(m_Crc, static_cast<const Bytef*>(pBuffer), uInt(NumBytes)));
        m_Size += NumBytes;
        return 1;
    }
    int PrintF(const char* pFormat, ...) override
    {
        va_list Arguments;
        va_start(Arguments, pFormat);
        const int Result = WriteFormatted(this, pFormat, Arguments);
        va_end(Arguments);
        return Result;
    }
    int SetPos(int) override { return -1; }
    int GetPos() override { return m_Size; }
    int EOS() override { return 1; }
    int Size() override { return m_Size; }

    uint32_t m_Crc = 0;
    int      m_Size = 0;
};

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
static ReplayReader   s_Reader;                  // the --replay file, checked
static bool           s_Replaying = false;       // a replay is loaded
// The recorded keys as of the latest replayed frame.
static bool          s_ReplayDown[kNumVirtualKeys] = {};
static bool          s_PastEnd = false;         // every recorded frame has been played
static unsigned       s_FramesPlayed = 0;
static uint64_t       s_PaceNext = 0;            // timer count the current replayed frame starts at
// Escape on the real keyboard during a replay's wait.
static bool           s_LiveEscape = false;
static ReplayWriter   s_Writer;                  // the --record file
static SKeySnapshot   s_RecordedKeys;          // the keys as the recording last wrote them
static char           s_WriteError[128] = "";  // why the recording's first failed write failed

//----------------------------------------------------------------------------------
// Module Functions
//----------------------------------------------------------------------------------
static uint32_t AddBytes(uint32_t Crc, const void* pBytes, size_t Size)
{
    return uint32_t(crc32(Crc, static_cast<const Bytef*>(pBytes), uInt(Size)));
}

// Positions enter the fingerprint rounded to 1/1024 of a unit: the horizon is built with sine and
// cosine, whose last bit differs between the C runtimes of Linux and Windows, and a recording made
// on one must not read as other content on the other. A real change of content moves far more.
static uint32_t AddPosition(uint32_t Crc, const Vector& Position)
{
    const int32_t Rounded[] = {int32_t(lrintf(Position.x * 1024.0f)), int32_t(lrintf(Position.y * 1024.0f)),
                               int32_t(lrintf(Position.z * 1024.0f))};
    return AddBytes(Crc, Rounded, sizeof(Rounded));
}

static uint32_t AddMesh(uint32_t Crc, const SMesh& Mesh)
{
    for (unsigned i = 0; i < Mesh.m_Vertices.Size(); ++i)
        Crc = AddPosition(Crc, Mesh.m_Vertices[i]);
    for (unsigned i = 0; i < Mesh.m_Chars.Size(); ++i)
        Crc = AddBytes(Crc, &Mesh.m_Chars[i], 1);
    for (unsigned i = 0; i < Mesh.m_Colors.Size(); ++i)
        Crc = AddBytes(Crc, &Mesh.m_Colors[i], 1);
    return Crc;
}

uint32_t GetGameFingerprint()
{
    uint32_t Crc = AddBytes(0, kGameVersion, sizeof(kGameVersion) - 1);
    const SMesh* const Meshes[] = {&g_ShipMesh,   &g_BossMesh,        &g_CockpitMesh, &g_TreeMesh,   &g_ShotMesh,
                                   &g_HorizonMesh, &g_ExplosionMesh,  &g_SpawnEffectMesh, &g_Crack1Mesh,
                                   &g_Crack2Mesh,  &g_PUpHealMesh,    &g_PUpSpreadMesh,   &g_PUpPowerMesh};
    for (const SMesh* pMesh : Meshes)
        Crc = AddMesh(Crc, *pMesh);
    for (unsigned i = 0; i < g_Waves.Size(); ++i)
    {
        const SWave& Wave = g_Waves[i];
        const int Fields[] = {Wave.m_ShipsFire, int(Wave.m_NumSpawns), int(Wave.m_NextWaveIndex), int(Wave.m_PUpType),
                              Wave.m_IsBossWave};
        Crc = AddBytes(Crc, Fields, sizeof(Fields));
    }
    for (Multimap<unsigned int, SEntity*>::Iterator It = g_Entities.Begin(); It; ++It)
    {
        const SEntity* pEntity = *It;
        const unsigned Layer = It.GetKey();
        const int Type = pEntity->m_Type;
        Crc = AddBytes(Crc, &Layer, sizeof(Layer));
        Crc = AddBytes(Crc, &Type, sizeof(Type));
        Crc = AddBytes(Crc, &pEntity->m_Radius, sizeof(pEntity->m_Radius));
        Crc = AddPosition(Crc, pEntity->m_Location);
    }
    return Crc;
}

uint32_t GetStateHash(unsigned FrameCount)
{
    CrcStream Stream;
    WriteState(Stream, FrameCount);
    return Stream.m_Crc;
}

bool LoadReplay(SProgramOptions* pOptions, char* pError, unsigned ErrorSize)
{
    if (!pOptions->m_ReplayFile)
        return true;
    const char* pClash = pOptions->m_Seed >= 0 ? "--seed" : pOptions->m_DeltaTime > 0.0 ? "--dt" :
                         pOptions->m_KeysFile ? "--keys" : nullptr;
    if (pClash)
    {
        snprintf(pError, ErrorSize, "--replay takes the seed, the frame steps and the keys from its file; leave out %s",
                 pClash);
        return false;
    }

    char Reason[256];
    if (!s_Reader.Load(pOptions->m_ReplayFile, Reason, sizeof(Reason)))
    {
        snprintf(pError, ErrorSize, "%s: %s", pOptions->m_ReplayFile, Reason);
        return false;
    }
    if (strcmp(s_Reader.GetHeader().m_Version, kGameVersion) != 0)
    {
        // The version text comes from the file: its control characters are shown escaped.
        const char* pVersion = s_Reader.GetHeader().m_Version;
        char Shown[4 * sizeof(SReplayHeader::m_Version)];
        EscapeText(pVersion, strlen(pVersion), Shown, sizeof(Shown));
        snprintf(pError, ErrorSize, "%s: the replay was recorded by another version of the game (\"%s\"; this is \"%s\")",
                 pOptions->m_ReplayFile, Shown, kGameVersion);
        return false;
    }

    // The run ends after the last recorded frame, or earlier if --frames says so.
    const unsigned Frames = s_Reader.GetFrameCount() < unsigned(INT_MAX) ? s_Reader.GetFrameCount() : unsigned(INT_MAX);
    if (Frames > 0 && (pOptions->m_Frames <= 0 || unsigned(pOptions->m_Frames) > Frames))
        pOptions->m_Frames = int(Frames);
    pOptions->m_Seed = s_Reader.GetHeader().m_Seed;
    s_Replaying = true;
    return true;
}

bool StartReplay(uint32_t Seed, char* pError, unsigned ErrorSize)
{
    const uint32_t Fingerprint = GetGameFingerprint();
    if (s_Replaying)
    {
        if (s_Reader.GetHeader().m_Fingerprint != Fingerprint)
        {
            snprintf(pError, ErrorSize,
                     "%s: the replay was recorded with other game content (fingerprint %08x; this game's is %08x)",
                     g_Options.m_ReplayFile, s_Reader.GetHeader().m_Fingerprint, Fingerprint);
            return false;
        }
    }
    if (g_Options.m_RecordFile)
    {
        SReplayHeader Header;
        Header.m_Fingerprint = Fingerprint;
        Header.m_Seed = Seed;
        snprintf(Header.m_Version, sizeof(Header.m_Version), "%s", kGameVersion);
        if (!s_Writer.Open(g_Options.m_RecordFile, Header, pError, ErrorSize))
            return false;
    }
    return true;
}

// Waits until the timer count, reading the live keys in slices: Escape stops the wait and ends the
// replay at its next frame, Ctrl+C ends the program as ever (the key source raises SIGINT).
static void WaitReadingKeys(uint64_t Until)
{
    const uint64_t SliceCounts = uint64_t(kKeySliceSeconds * double(PlatformTimerFrequency()));
    for (uint64_t Now = PlatformTimerCounter(); Now < Until && !s_LiveEscape; Now = PlatformTimerCounter())
    {
        PlatformScreenWaitForInput(Until - Now > SliceCounts ? Now + SliceCounts : Until);
        SKeySnapshot Keys;
        PlatformReadKeys(&Keys);
        s_LiveEscape = Keys.m_Down[EVK_Escape];
    }
}

// In a terminal the frames of a replay start when they started in the recording: each frame after
// the first waits for its recorded step, at most kMaxStepWaitSeconds, after the one before. A
// replay that fell further behind than that (stopped, or held by a question box) takes up the
// schedule from now rather than racing to catch up.
static void PaceFrame(float Step)
{
    const uint64_t Frequency = PlatformTimerFrequency();
    const uint64_t Now = PlatformTimerCounter();
    const uint64_t MaxStepCounts = uint64_t(kMaxStepWaitSeconds * double(Frequency));
    if (s_FramesPlayed == 1 || Now > s_PaceNext + MaxStepCounts)
        s_PaceNext = Now;
    if (s_FramesPlayed == 1)
        return;
    const uint64_t StepCounts = uint64_t(double(Step) * double(Frequency));
    s_PaceNext += StepCounts < MaxStepCounts ? StepCounts : MaxStepCounts;
    WaitReadingKeys(s_PaceNext);
}

void TickReplay()
{
    if (!s_Replaying)
        return;
    SReplayFrame Frame;
    if (!s_Reader.NextFrame(&Frame))
    {
        s_PastEnd = true;   // a recording that was cut off: Escape ends the run here
        return;
    }
    ++s_FramesPlayed;
    if (!g_Options.m_Headless)
        PaceFrame(Frame.m_Step);
    g_Clock.SetFixedDeltaTime(Frame.m_Step);
    for (unsigned i = 0; i < Frame.m_ChangedCount; ++i)
    {
        const unsigned char Key = Frame.m_pChangedKeys[i];
        s_ReplayDown[Key] = !s_ReplayDown[Key];
    }
}

// The recorded keys replace the live ones, but Escape on the real keyboard (now, or during the
// wait before this frame) still ends the replay, and past the recorded frames Escape ends the
// program.
void ApplyReplayKeys(SKeySnapshot* pKeys)
{
    if (!s_Replaying)
        return;
    const bool LiveEscape = pKeys->m_Down[EVK_Escape] || s_LiveEscape;
    memcpy(pKeys->m_Down, s_ReplayDown, sizeof(s_ReplayDown));
    pKeys->m_Down[EVK_Escape] = pKeys->m_Down[EVK_Escape] || LiveEscape || s_PastEnd;
}

void RecordReplayKeys(const SKeySnapshot& Keys, float Step)
{
    if (!s_Writer.IsOpen())
        return;
    unsigned char Changed[kNumVirtualKeys];
    unsigned Count = 0;
    for (unsigned Key = 0; Key < kNumVirtualKeys; ++Key)
    {
        if (Keys.m_Down[Key] != s_RecordedKeys.m_Down[Key])
            Changed[Count++] = (unsigned char)Key;
    }
    s_RecordedKeys = Keys;
    if (!s_Writer.WriteFrame(Step, Changed, Count) && !s_WriteError[0])
        snprintf(s_WriteError, sizeof(s_WriteError), "%s", strerror(errno));
}

bool FinishReplay(unsigned FrameCount, char* pError, unsigned ErrorSize)
{
    const bool Recording = s_Writer.IsOpen();
    const bool CheckEnd = s_Replaying && !s_PastEnd && s_Reader.GetStateFrame() != 0 &&
                          s_FramesPlayed == s_Reader.GetFrameCount();
    const uint32_t StateHash = Recording || CheckEnd ? GetStateHash(FrameCount) : 0;
    if (Recording && !s_Writer.Finish(StateHash))
    {
        snprintf(pError, ErrorSize, "%s: the recording could not be written whole (%s); it plays up to frame %u",
                 g_Options.m_RecordFile, s_WriteError[0] ? s_WriteError : "the file could not be closed",
                 s_Writer.GetFrameCount());
        return false;
    }
    if (CheckEnd && StateHash != s_Reader.GetStateHash())
    {
        snprintf(pError, ErrorSize,
                 "%s: the replay did not reach the state it recorded after frame %u: this build does not play the "
                 "recording the same way",
                 g_Options.m_ReplayFile, s_FramesPlayed);
        return false;
    }
    return true;
}
