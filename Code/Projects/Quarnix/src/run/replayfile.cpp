// replayfile -- the replay file format: writing a recording frame by frame, and reading one back
// whole and checked.
#include "replayfile.h"

#include "platformfiles.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>
#include <zlib.h>

#ifdef _WIN32
// The Windows runtime has no pwrite, and its descriptors translate newlines unless opened binary
// (they are not inherited by programs started later either, which O_CLOEXEC asks for elsewhere).
static const int kReplayOpenFlags = O_BINARY;
// Stands in for the POSIX call by seeking first, so unlike the real one it moves the descriptor's
// position. WriteAt passes an offset with every call, so nothing here depends on where the
// position was left.
static ssize_t pwrite(int Fd, const void* pBytes, size_t Count, off_t Offset)
{
    if (lseek(Fd, Offset, SEEK_SET) != Offset)
        return -1;
    return write(Fd, pBytes, unsigned(Count));
}
#else
static const int kReplayOpenFlags = O_CLOEXEC;
#endif

// Load hands this to the file reader as its limit: 1073741824 bytes, a length that also fits the
// uInt Crc32 passes to zlib.
static const size_t kLargestReplay = size_t(1) << 30;   // far beyond any game a player sits through

static void PutU16(unsigned char* pBytes, unsigned Value)
{
    pBytes[0] = (unsigned char)(Value);
    pBytes[1] = (unsigned char)(Value >> 8);
}

// Shifts put the lowest byte first whatever the machine's byte order, so recordings move between
// machines: 0x12345678 is stored as 78 56 34 12.
static void PutU32(unsigned char* pBytes, uint32_t Value)
{
    pBytes[0] = (unsigned char)(Value);
    pBytes[1] = (unsigned char)(Value >> 8);
    pBytes[2] = (unsigned char)(Value >> 16);
    pBytes[3] = (unsigned char)(Value >> 24);
}

static unsigned GetU16(const unsigned char* pBytes)
{
    return unsigned(pBytes[0]) | unsigned(pBytes[1]) << 8;
}

// Each byte is widened to unsigned before its shift; a plain byte of 0x80 or more would be
// promoted to int and shifted into the sign bit.
static uint32_t GetU32(const unsigned char* pBytes)
{
    return uint32_t(pBytes[0]) | uint32_t(pBytes[1]) << 8 | uint32_t(pBytes[2]) << 16 | uint32_t(pBytes[3]) << 24;
}

// Passing an earlier result as Crc continues that sum, which lets Append extend the checksum
// record by record without reading the file again.
static uint32_t Crc32(uint32_t Crc, const unsigned char* pBytes, size_t Length)
{
    return uint32_t(crc32(Crc, pBytes, uInt(Length)));
}

//----------------------------------------------------------------------------------
// Writing
//----------------------------------------------------------------------------------

// Writes all Length bytes at Offset, going on after short writes; false (errno says why) when the
// file takes no more.
static bool WriteAt(int Fd, const unsigned char* pBytes, size_t Length, uint64_t Offset)
{
    while (Length > 0)
    {
        const ssize_t Written = pwrite(Fd, pBytes, Length, off_t(Offset));
        // A signal arrived before any byte was written, so the same bytes are tried again at the
        // same offset.
        if (Written < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too; otherwise a file that accepts nothing would keep this loop
        // running forever.
        if (Written <= 0)
            return false;
        // The three move together: if 40 of 100 bytes were written, the next turn writes the
        // remaining 60 at 40 bytes further on.
        pBytes += Written;
        Length -= size_t(Written);
        Offset += uint64_t(Written);
    }
    return true;
}

// Closing without Finish still leaves a readable file, because the last successful Append ended it
// with a trailer. That trailer names state frame 0, so FinishReplay has no end state to compare in
// a replay of it.
ReplayWriter::~ReplayWriter()
{
    if (m_Fd >= 0)
        close(m_Fd);
}

bool ReplayWriter::Open(const char* pPath, const SReplayHeader& Header, char* pError, unsigned ErrorSize)
{
    // The length is stored in the single byte Head[16], hence the limit of 255; an empty text is
    // refused here because Parse would refuse it later.
    const size_t VersionLength = strnlen(Header.m_Version, sizeof(Header.m_Version));
    if (VersionLength == 0 || VersionLength > 255)
    {
        snprintf(pError, ErrorSize, "the game's version text does not fit a replay");
        return false;
    }
    // O_TRUNC empties an existing file at once, so its old contents are gone even if the header
    // write below fails.
    m_Fd = open(pPath, O_WRONLY | O_CREAT | O_TRUNC | kReplayOpenFlags, 0644);
    if (m_Fd < 0)
    {
        snprintf(pError, ErrorSize, "cannot create the replay '%s': %s", pPath, strerror(errno));
        return false;
    }

    unsigned char Head[kReplayHeaderFixedSize + 255];
    memcpy(Head, kReplayMagic, 4);
    PutU32(Head + 4, kReplayFormatVersion);
    PutU32(Head + 8, Header.m_Fingerprint);
    PutU32(Head + 12, Header.m_Seed);
    Head[16] = (unsigned char)VersionLength;
    memcpy(Head + kReplayHeaderFixedSize, Header.m_Version, VersionLength);

    // Offset 0 means no trailer has been written yet, which RestoreTrailer tests for; these fields
    // must be set before the first Append.
    m_TrailerOffset = 0;
    m_Crc = Crc32(0, nullptr, 0);
    m_FrameCount = 0;
    m_Failed = false;
    // The header goes through Append as well, so a recording without frames already has a valid
    // trailer.
    if (!Append(Head, unsigned(kReplayHeaderFixedSize + VersionLength), 0, 0))
    {
        snprintf(pError, ErrorSize, "cannot write the replay '%s': %s", pPath, strerror(errno));
        close(m_Fd);
        m_Fd = -1;
        return false;
    }
    return true;
}

// Appends one record: the step, the number of changed keys, then the keys. The keys must be
// strictly ascending, as RecordReplayKeys gathers them, or Parse will refuse the file.
bool ReplayWriter::WriteFrame(float Step, const unsigned char* pChangedKeys, unsigned Count)
{
    // After one failed write no later frame is accepted. Records hold key changes, not key states,
    // so a gap would leave the keys inverted in the frames that follow.
    if (m_Fd < 0 || m_Failed || Count > 256)
        return false;
    unsigned char Record[kReplayRecordFixedSize + 256];
    uint32_t StepBits;
    // The float's exact bits are stored, so the replayed clock gets the identical step with no
    // rounding.
    memcpy(&StepBits, &Step, sizeof(StepBits));
    PutU32(Record, StepBits);
    PutU16(Record + 4, Count);
    if (Count > 0)
        memcpy(Record + kReplayRecordFixedSize, pChangedKeys, Count);
    // Counted before the write because Append puts m_FrameCount into the trailer that goes out
    // with this record.
    ++m_FrameCount;
    if (Append(Record, kReplayRecordFixedSize + Count, 0, 0))
        return true;
    --m_FrameCount;   // the file ends after the frame before
    return false;
}

bool ReplayWriter::Finish(uint32_t StateHash)
{
    if (m_Fd < 0)
        return false;
    // Without a frame there is no end state to speak of.
    const bool Written = !m_Failed && Append(nullptr, 0, m_FrameCount, m_FrameCount ? StateHash : 0);
    // The descriptor is closed even when the write failed, and a failing close also makes the
    // result false, since a write error may first show up there.
    const bool Closed = close(m_Fd) == 0;
    m_Fd = -1;
    return Written && Closed;
}

// Writes Bytes over the old trailer and a new trailer behind them, in one write, so the file on
// disk is complete after every call.
bool ReplayWriter::Append(const unsigned char* pBytes, unsigned Length, unsigned StateFrame, uint32_t StateHash)
{
    unsigned char Buffer[kReplayHeaderFixedSize + 255 + kReplayTrailerSize];
    if (Length > sizeof(Buffer) - kReplayTrailerSize)
        return false;
    if (Length > 0)
        memcpy(Buffer, pBytes, Length);
    // Kept in a local until the write succeeds, so a failure leaves m_Crc matching the records
    // still in the file.
    const uint32_t Crc = Crc32(m_Crc, Buffer, Length);

    unsigned char* pTrailer = Buffer + Length;
    memcpy(pTrailer, kReplayTrailerMagic, 4);
    PutU32(pTrailer + 4, m_FrameCount);
    PutU32(pTrailer + 8, StateFrame);
    PutU32(pTrailer + 12, StateHash);
    // The stored sum covers the header, all records and the trailer's first 16 bytes. m_Crc itself
    // leaves the trailer out, since the next call overwrites it.
    PutU32(pTrailer + 16, Crc32(Crc, pTrailer, 16));

    // With the trailer at offset 100, an 8-byte record writes 28 bytes from 100 on: the record
    // replaces the old trailer's start and the new trailer begins at 108.
    if (!WriteAt(m_Fd, Buffer, Length + kReplayTrailerSize, m_TrailerOffset))
    {
        // RestoreTrailer makes system calls that may change errno, while the callers report the
        // reason for the first failure.
        const int Reason = errno;
        RestoreTrailer();
        errno = Reason;
        m_Failed = true;
        return false;
    }
    m_TrailerOffset += Length;
    m_Crc = Crc;
    // This copy is what RestoreTrailer puts back if the next write fails.
    memcpy(m_Trailer, pTrailer, kReplayTrailerSize);
    return true;
}

// A write cut short (a full disk) leaves part of a record over the old trailer and part of a new
// one. The old trailer goes back where it was, over bytes the disk already holds, and the file
// ends behind it again: the recording is whole up to its last whole frame.
void ReplayWriter::RestoreTrailer()
{
    if (m_TrailerOffset == 0)
        return;
    // Parse looks for the trailer in the file's last bytes, so leftovers behind it must be cut
    // off. The file is shortened only once the trailer is back in place.
    if (WriteAt(m_Fd, m_Trailer, kReplayTrailerSize, m_TrailerOffset))
        (void)!ftruncate(m_Fd, off_t(m_TrailerOffset + kReplayTrailerSize));
}

//----------------------------------------------------------------------------------
// Reading
//----------------------------------------------------------------------------------

ReplayReader::~ReplayReader()
{
    Clear();
}

// Leaves an empty reader: with cursor and end both 0, NextFrame returns false at once.
void ReplayReader::Clear()
{
    delete[] m_pBytes;
    m_pBytes = nullptr;
    m_Size = 0;
    m_FramesStart = m_FramesEnd = m_Cursor = 0;
    m_Header = SReplayHeader();
    m_FrameCount = 0;
    m_StateFrame = 0;
    m_StateHash = 0;
}

bool ReplayReader::Load(const char* pPath, char* pError, unsigned ErrorSize)
{
    Clear();
    char Reason[160];
    size_t Size = 0;
    char* pBytes = PlatformReadWholeFile(pPath, kLargestReplay, &Size, Reason, sizeof(Reason));
    if (!pBytes)
    {
        if (errno != 0)
            snprintf(pError, ErrorSize, "cannot open the replay: %s", strerror(errno));
        else
            snprintf(pError, ErrorSize, "cannot read the replay: %s", Reason);
        return false;
    }
    // Parse keeps its own copy of the bytes, so this buffer is freed whether or not parsing
    // succeeded.
    const bool Parsed = Parse(reinterpret_cast<const unsigned char*>(pBytes), Size, pError, ErrorSize);
    delete[] pBytes;
    return Parsed;
}

// Checks the whole file before storing anything, so a refused file leaves the reader empty.
// NextFrame reads without checks of its own and relies on those made here.
bool ReplayReader::Parse(const unsigned char* pBytes, size_t Size, char* pError, unsigned ErrorSize)
{
    Clear();
    if (Size < 4 || memcmp(pBytes, kReplayMagic, 4) != 0)
    {
        snprintf(pError, ErrorSize, "not a replay file");
        return false;
    }
    if (Size < 8)
    {
        snprintf(pError, ErrorSize, "the replay is truncated: it ends inside its header");
        return false;
    }
    const uint32_t Format = GetU32(pBytes + 4);
    if (Format != kReplayFormatVersion)
    {
        snprintf(pError, ErrorSize, "the replay has format version %u; this program reads version %u", Format,
                 kReplayFormatVersion);
        return false;
    }
    // The first comparison must come first: it ensures that pBytes[16], the version length, exists
    // before the second one reads it.
    if (Size < kReplayHeaderFixedSize || Size < kReplayHeaderFixedSize + pBytes[16] + kReplayTrailerSize)
    {
        snprintf(pError, ErrorSize, "the replay is truncated: it ends before its first frame");
        return false;
    }

    // The trailer seals the file: without it the recording was cut off in a copy, and a checksum
    // that does not match means some byte changed.
    const unsigned char* pTrailer = pBytes + Size - kReplayTrailerSize;
    if (memcmp(pTrailer, kReplayTrailerMagic, 4) != 0)
    {
        snprintf(pError, ErrorSize, "the replay is truncated or damaged: it does not end in a complete trailer");
        return false;
    }
    // Everything but the last 4 bytes, which hold the sum itself, is covered, matching what Append
    // summed.
    const uint32_t Crc = Crc32(Crc32(0, nullptr, 0), pBytes, Size - 4);
    if (Crc != GetU32(pTrailer + 16))
    {
        snprintf(pError, ErrorSize, "the replay is damaged: its checksum does not match its contents");
        return false;
    }

    const unsigned VersionLength = pBytes[16];
    SReplayHeader Header;
    Header.m_Fingerprint = GetU32(pBytes + 8);
    Header.m_Seed = GetU32(pBytes + 12);
    memcpy(Header.m_Version, pBytes + kReplayHeaderFixedSize, VersionLength);
    Header.m_Version[VersionLength] = 0;
    // A zero byte inside the text makes strlen stop early: length 4 with a zero in third place
    // gives 2, and the file is refused.
    if (VersionLength == 0 || strlen(Header.m_Version) != VersionLength)
    {
        snprintf(pError, ErrorSize, "the replay is damaged: its version text is not text");
        return false;
    }

    // Every record must lie wholly before the trailer, be well formed, and their number must be
    // the trailer's.
    const size_t FramesStart = kReplayHeaderFixedSize + VersionLength;
    const size_t FramesEnd = Size - kReplayTrailerSize;
    size_t Cursor = FramesStart;
    unsigned Frames = 0;
    while (Cursor < FramesEnd)
    {
        ++Frames;
        if (FramesEnd - Cursor < kReplayRecordFixedSize)
        {
            snprintf(pError, ErrorSize, "the replay is damaged: frame %u is cut off", Frames);
            return false;
        }
        float Step;
        const uint32_t StepBits = GetU32(pBytes + Cursor);
        memcpy(&Step, &StepBits, sizeof(Step));
        const unsigned Count = GetU16(pBytes + Cursor + 4);
        // The finite test is needed for NaN, which compares false with everything and would pass
        // both range checks.
        if (!std::isfinite(Step) || Step < 0.0f)
        {
            snprintf(pError, ErrorSize, "the replay is damaged: frame %u has no valid frame step", Frames);
            return false;
        }
        if (Step > kLongestReplayStep)
        {
            snprintf(pError, ErrorSize, "the replay is damaged: frame %u has a step of %g s, longer than any game takes (at most %g s)",
                     Frames, double(Step), double(kLongestReplayStep));
            return false;
        }
        // The check above ensures a whole fixed part remains, so this subtraction cannot wrap
        // below zero.
        if (Count > 256 || FramesEnd - Cursor - kReplayRecordFixedSize < Count)
        {
            snprintf(pError, ErrorSize, "the replay is damaged: frame %u is cut off", Frames);
            return false;
        }
        const unsigned char* pKeys = pBytes + Cursor + kReplayRecordFixedSize;
        for (unsigned i = 1; i < Count; ++i)
        {
            // Equal neighbours are refused too: TickReplay flips each listed key, so a key listed
            // twice would end up unchanged.
            if (pKeys[i] <= pKeys[i - 1])
            {
                snprintf(pError, ErrorSize, "the replay is damaged: frame %u lists its keys out of order", Frames);
                return false;
            }
        }
        Cursor += kReplayRecordFixedSize + Count;
    }
    const uint32_t TrailerFrames = GetU32(pTrailer + 4);
    const uint32_t StateFrame = GetU32(pTrailer + 8);
    if (TrailerFrames != Frames)
    {
        snprintf(pError, ErrorSize, "the replay is damaged: it holds %u frames but says %u", Frames, TrailerFrames);
        return false;
    }
    // Either no end state was recorded, with frame and hash both 0, or it belongs to the last
    // frame; nothing in between is accepted.
    if ((StateFrame != 0 && StateFrame != Frames) || (StateFrame == 0 && GetU32(pTrailer + 12) != 0))
    {
        snprintf(pError, ErrorSize, "the replay is damaged: its end state belongs to frame %u of %u", StateFrame,
                 Frames);
        return false;
    }

    m_pBytes = new (std::nothrow) unsigned char[Size];
    if (!m_pBytes)
    {
        snprintf(pError, ErrorSize, "out of memory for the replay");
        return false;
    }
    memcpy(m_pBytes, pBytes, Size);
    m_Size = Size;
    m_FramesStart = m_Cursor = FramesStart;
    m_FramesEnd = FramesEnd;
    m_Header = Header;
    m_FrameCount = Frames;
    m_StateFrame = StateFrame;
    m_StateHash = GetU32(pTrailer + 12);
    return true;
}

// The key pointer refers to the reader's own buffer, so it is valid until the next Load, Parse or
// Clear, or the reader's destruction. At the end the frame is left untouched.
bool ReplayReader::NextFrame(SReplayFrame* pFrame)
{
    if (m_Cursor >= m_FramesEnd)
        return false;
    const uint32_t StepBits = GetU32(m_pBytes + m_Cursor);
    memcpy(&pFrame->m_Step, &StepBits, sizeof(pFrame->m_Step));
    pFrame->m_ChangedCount = GetU16(m_pBytes + m_Cursor + 4);
    pFrame->m_pChangedKeys = m_pBytes + m_Cursor + kReplayRecordFixedSize;
    m_Cursor += kReplayRecordFixedSize + pFrame->m_ChangedCount;
    return true;
}

void ReplayReader::Rewind()
{
    m_Cursor = m_FramesStart;
}
