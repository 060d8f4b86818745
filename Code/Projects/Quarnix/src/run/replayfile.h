// replayfile -- the replay file format: writing a recording frame by frame, and reading one back
// whole and checked.
//
// A replay holds the random seed and, for every frame, the frame step and the keys whose state
// changed at that frame's keyboard tick; every key starts up. All integers are unsigned and
// little-endian, floats are IEEE single precision.
//
//   offset   size  field
//   0        4     magic "QRPL"
//   4        4     format version, 1
//   8        4     game fingerprint: CRC-32 of the game's version text and the content it builds
//   12       4     random seed
//   16       1     length V of the version text (1 to 255)
//   17       V     the game's version text
//   17 + V   ...   one record per frame, back to back:
//                    4   the frame step in seconds (0 to kLongestReplayStep)
//                    2   number C of keys whose state changed
//                    C   their virtual-key codes, strictly ascending
//   end - 20 20    trailer:
//                    4   magic "QEND"
//                    4   number of frames N
//                    4   the frame whose end state is hashed: N, or 0 when the recording did not
//                        end normally (the process was killed) and the end state is unknown
//                    4   state hash: CRC-32 of the game state written as JSON after that frame
//                        (0 when the end state is unknown)
//                    4   CRC-32 of every byte before this field
//
// The writer puts a complete trailer behind every frame it appends, in the same write, so a
// recording cut short by a signal or a crash is still a whole, playable file up to its last frame.
// The reader takes nothing on trust: it checks the whole file (magic, format version, checksum,
// every record, the frame count) before anyone may use a single frame, and names what is wrong.
#pragma once

#include <cstddef>
#include <cstdint>

const char         kReplayMagic[4] = {'Q', 'R', 'P', 'L'};
const char         kReplayTrailerMagic[4] = {'Q', 'E', 'N', 'D'};
const unsigned int kReplayFormatVersion = 1;
// Magic, format version, fingerprint, seed, version length.
const unsigned int kReplayHeaderFixedSize = 17;
const unsigned int kReplayTrailerSize = 20;
const unsigned int kReplayRecordFixedSize = 6;    // a frame record without its key codes
// The longest frame step a recording may hold. A terminal game's frame lasts as long as the machine
// took (a pause is no step), so the bound lies far above any stall; beyond it, steps no game takes
// would carry the world out of the range of its floats.
const float        kLongestReplayStep = 3600.0f;

// The fixed part of a replay: who made it and how it starts.
struct SReplayHeader
{
    uint32_t m_Fingerprint = 0;   // the game's fingerprint at recording
    uint32_t m_Seed = 0;          // the random seed of the recorded run
    char     m_Version[256] = {}; // the recording game's version text, zero-terminated
};

// Appends a recording to a file as the game runs.
class ReplayWriter
{
public:
    ReplayWriter() {}
    ~ReplayWriter();   // closes the file as it stands: a recording without its end state
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    // Creates the file with the header and an empty trailer.
    bool Open(const char* pPath, const SReplayHeader& Header, char* pError, unsigned ErrorSize);
    // Appends one frame; codes ascending.
    bool WriteFrame(float Step, const unsigned char* pChangedKeys, unsigned Count);
    // Records the end state after the last frame and closes the file.
    bool Finish(uint32_t StateHash);
    bool IsOpen() const { return m_Fd >= 0; }
    unsigned GetFrameCount() const { return m_FrameCount; }

private:
    bool Append(const unsigned char* pBytes, unsigned Length, unsigned StateFrame, uint32_t StateHash);
    // After a failed append: the last whole trailer back at the end of the file.
    void RestoreTrailer();

    int      m_Fd = -1;
    uint64_t m_TrailerOffset = 0;   // where the trailer starts: the end of the last record
    uint32_t m_Crc = 0;             // CRC-32 of the bytes before the trailer
    unsigned char m_Trailer[kReplayTrailerSize] = {};   // the trailer last written whole
    unsigned m_FrameCount = 0;
    bool     m_Failed = false;      // a write failed: the file is incomplete
};

// One frame of a replay.
struct SReplayFrame
{
    float                m_Step;           // the frame step in seconds
    const unsigned char* m_pChangedKeys;   // codes of the keys that changed, ascending
    unsigned             m_ChangedCount;
};

// A whole replay, checked, in memory.
class ReplayReader
{
public:
    ReplayReader() {}
    ~ReplayReader();
    ReplayReader(const ReplayReader&) = delete;
    ReplayReader& operator=(const ReplayReader&) = delete;

    // Reads a file and checks it as Parse does.
    bool Load(const char* pPath, char* pError, unsigned ErrorSize);
    // Checks a copy of the bytes; false with a reason.
    bool Parse(const unsigned char* pBytes, size_t Size, char* pError, unsigned ErrorSize);
    bool NextFrame(SReplayFrame* pFrame);   // the next frame in order; false after the last
    void Rewind();                          // back before the first frame

    const SReplayHeader& GetHeader() const { return m_Header; }
    unsigned GetFrameCount() const { return m_FrameCount; }
    unsigned GetStateFrame() const { return m_StateFrame; }   // 0 when the end state is unknown
    uint32_t GetStateHash() const { return m_StateHash; }

private:
    void Clear();

    unsigned char* m_pBytes = nullptr;   // the whole file
    size_t         m_Size = 0;
    size_t         m_FramesStart = 0;    // the first record
    size_t         m_FramesEnd = 0;      // the trailer
    size_t         m_Cursor = 0;         // the next record
    SReplayHeader  m_Header;
    unsigned       m_FrameCount = 0;
    unsigned       m_StateFrame = 0;
    uint32_t       m_StateHash = 0;
};
