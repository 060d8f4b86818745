// statedump -- the game state as JSON, written at the end of a run for tests and replays.
#include "statedump.h"

#include "entities.h"
#include "memorystream.h"
#include "platformfiles.h"
#include "waves.h"
#include "wavetable.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

// Far more than the longest state: every slot of every pool live, each number at full length.
static const unsigned kLargestState = 256 * 1024;

//----------------------------------------------------------------------------------
// Values
//----------------------------------------------------------------------------------
// Every write goes through here, so one failed write spoils the whole result.
struct SStateWriter
{
    // Held by reference and not owned: the stream must outlive the writer, which lives only for
    // one WriteState call.
    IDataStream& m_Stream;
    // Starts true and can only turn false; WriteState returns it once the whole document has been
    // attempted.
    bool         m_Ok;
};

// The attribute makes the compiler check the arguments against the format string. It sits on a
// separate declaration because GCC does not accept it after the parameter list of a definition.
static void Print(SStateWriter& Writer, const char* pFormat, ...) __attribute__((format(printf, 2, 3)));

static void Print(SStateWriter& Writer, const char* pFormat, ...)
{
    va_list Arguments;
    va_start(Arguments, pFormat);
    const bool Written = WriteFormatted(&Writer.m_Stream, pFormat, Arguments) == 1;
    va_end(Arguments);
    // A failure sticks: a later write that succeeds cannot set the flag back to true. Printing
    // goes on after a failure, so callers need no checks of their own between the pieces.
    Writer.m_Ok = Writer.m_Ok && Written;
}

static void WriteFloat(SStateWriter& Writer, float Value)
{
    // JSON has no spelling for NaN or infinity, and printf would write "nan" or "inf", which a
    // parser rejects. As an example of the nine digits, 0.1f comes out as 0.100000001.
    if (std::isfinite(Value))
        Print(Writer, "%.9g", static_cast<double>(Value));
    else
        Print(Writer, "null");
}

static void WriteVector(SStateWriter& Writer, const Vector& Value)
{
    Print(Writer, "[");
    WriteFloat(Writer, Value.x);
    Print(Writer, ", ");
    WriteFloat(Writer, Value.y);
    Print(Writer, ", ");
    WriteFloat(Writer, Value.z);
    Print(Writer, "]");
}

static const char* BoolText(bool Value)
{
    return Value ? "true" : "false";
}

//----------------------------------------------------------------------------------
// Entities
//----------------------------------------------------------------------------------
static int GetDamage()
{
    // The first crack decides before the second is looked at. First dead gives 0 whatever the
    // second is, first live with second dead gives 1, both live give 2.
    if (g_Crack1.m_Dead)
        return 0;
    return g_Crack2.m_Dead ? 1 : 2;
}

// The running wave's index in the table, or -1 when it is not one of the table's entries.
static int GetWaveIndex()
{
    for (unsigned int i = 0; i < g_Waves.Size(); ++i)
    {
        // Compares addresses, not contents, so two entries with equal data stay distinct. A null
        // g_CurrentWave matches nothing and ends as -1, which WriteState turns into null.
        if (&g_Waves[i] == g_CurrentWave)
            return static_cast<int>(i);
    }
    return -1;
}

// Finds the owner by its address among the player, the ships and the bosses. Whether the owner is
// dead is not tested, so a shot can name a ship slot that is missing from the "ships" array, which
// lists live slots only.
static void WriteOwner(SStateWriter& Writer, const SEntity* pOwner)
{
    if (pOwner == &g_Player)
    {
        Print(Writer, "\"player\"");
        return;
    }
    for (unsigned int Slot = 0; Slot < kNumShips; ++Slot)
    {
        if (pOwner == &g_Ships[Slot])
        {
            Print(Writer, "\"ship %u\"", Slot);
            return;
        }
    }
    for (unsigned int Slot = 0; Slot < kNumBosses; ++Slot)
    {
        if (pOwner == &g_Bosses[Slot])
        {
            Print(Writer, "\"boss %u\"", Slot);
            return;
        }
    }
    // Reached for a null owner and for an entity outside those three places.
    Print(Writer, "null");
}

// The live slots of one pool, one per line.
static void WritePool(SStateWriter& Writer, const char* pName, Array<SEntity>& Pool, unsigned int Count)
{
    Print(Writer, "  \"%s\": [", pName);
    // Tracks entries written, not slots visited, because dead slots are skipped and slot 0 may be
    // one of them.
    bool First = true;
    for (unsigned int Slot = 0; Slot < Count; ++Slot)
    {
        const SEntity& Entity = Pool[Slot];
        if (Entity.m_Dead)
            continue;
        // The comma goes in front of every entry but the first, so none is left dangling. With
        // only slots 1 and 4 live, slot 1 opens with a bare newline and slot 4 with a comma and a
        // newline.
        Print(Writer, "%s\n    {\"slot\": %u, \"location\": ", First ? "" : ",", Slot);
        WriteVector(Writer, Entity.m_Location);
        Print(Writer, ", \"orientation\": ");
        WriteVector(Writer, Entity.m_Orientation);
        Print(Writer, ", \"timer\": ");
        WriteFloat(Writer, Entity.m_Timer);
        if (Entity.m_Type == SEntity::EET_Shot)
        {
            Print(Writer, ", \"owner\": ");
            WriteOwner(Writer, Entity.m_Owner);
            Print(Writer, ", \"piercing\": %s", BoolText(Entity.m_Piercing));
        }
        Print(Writer, "}");
        First = false;
    }
    // An empty pool closes on the same line as "[],". The comma after the bracket is unconditional
    // because WriteState always puts another member behind a pool; a pool written last would make
    // the JSON invalid.
    Print(Writer, "%s],\n", First ? "" : "\n  ");
}

// Unlike a dead pool slot, a dead power-up keeps its key and gets null, so the object has the same
// three keys in every dump. Last must be true for the final one only, since it leaves out the
// comma.
static void WritePowerUp(SStateWriter& Writer, const char* pName, const SEntity& PowerUp, bool Last)
{
    Print(Writer, "    \"%s\": ", pName);
    if (PowerUp.m_Dead)
        Print(Writer, "null");
    else
        WriteVector(Writer, PowerUp.m_Location);
    Print(Writer, "%s\n", Last ? "" : ",");
}

//----------------------------------------------------------------------------------
// Document
//----------------------------------------------------------------------------------
bool WriteState(IDataStream& Stream, unsigned int Frame)
{
    SStateWriter Writer = {Stream, true};

    Print(Writer, "{\n  \"frame\": %u,\n  \"waveNumber\": %d,\n  \"waveIndex\": ", Frame, g_WaveNumber);
    const int WaveIndex = GetWaveIndex();
    if (WaveIndex >= 0)
        Print(Writer, "%d", WaveIndex);
    else
        Print(Writer, "null");
    Print(Writer, ",\n  \"speedScale\": ");
    WriteFloat(Writer, g_SpeedScale);
    Print(Writer, ",\n  \"hasPower\": %s,\n  \"hasSpread\": %s,\n", BoolText(g_HasPower), BoolText(g_HasSpread));

    Print(Writer, "  \"player\": {\"location\": ");
    WriteVector(Writer, g_Player.m_Location);
    Print(Writer, ", \"orientation\": ");
    WriteVector(Writer, g_Player.m_Orientation);
    Print(Writer, ", \"dead\": %s, \"damage\": %d},\n", BoolText(g_Player.m_Dead), GetDamage());

    WritePool(Writer, "ships", g_Ships, kNumShips);
    WritePool(Writer, "bosses", g_Bosses, kNumBosses);
    WritePool(Writer, "shots", g_Shots, kNumShots);
    WritePool(Writer, "explosions", g_Explosions, kNumExplosions);
    WritePool(Writer, "spawnEffects", g_SpawnEffects, kNumSpawnEffects);

    Print(Writer, "  \"powerUps\": {\n");
    WritePowerUp(Writer, "heal", g_PUpHeal, false);
    WritePowerUp(Writer, "spread", g_PUpSpread, false);
    WritePowerUp(Writer, "power", g_PUpPower, true);
    Print(Writer, "  }\n}\n");
    return Writer.m_Ok;
}

const char* GetStateText(unsigned int Frame, size_t* pLength)
{
    // One static buffer serves every call, so a second call overwrites the text of the first and
    // two threads must not call this at once. The extra byte lies beyond the size given to the
    // stream and keeps room for the terminator even when the text fills all 262144 bytes.
    static char s_Text[kLargestState + 1];
    MemoryStream Text(s_Text, kLargestState);
    // On failure pLength is left untouched, so a caller must test the returned pointer before
    // using the length.
    if (!WriteState(Text, Frame))
        return nullptr;
    s_Text[Text.GetPos()] = '\0';
    if (pLength)
        *pLength = size_t(Text.GetPos());
    return s_Text;
}

// The text is made whole in memory first and then written with every write and the close
// checked, so a file that could not take it all is reported, never taken for written.
bool WriteStateFile(const char* pPath, unsigned int Frame, char* pError, unsigned ErrorSize)
{
    size_t Length = 0;
    const char* pText = GetStateText(Frame, &Length);
    if (!pText)
    {
        snprintf(pError, ErrorSize, "the state does not fit in %u bytes", unsigned(kLargestState));
        return false;
    }
    return PlatformWriteWholeFile(pPath, pText, Length, pError, ErrorSize);
}
