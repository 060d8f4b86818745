// replayfuzzer -- the replay reader on arbitrary bytes.
//
// Input: the bytes of a replay file, read as they are and again with their checksum made to match
// (so that mutations get past it to the frames). Whatever the bytes, the reader must either refuse
// them with a reason or accept them; an accepted file must yield exactly its number of frames, each with a
// finite step of 0 or more and its changed keys strictly ascending, and writing the same header,
// frames and end state again must give back the very same bytes (so nothing the reader accepts is
// ambiguous or partly ignored).
#include "fuzzsupport.h"
#include "replayfile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

static void CheckReplay(const uint8_t* pData, size_t Size)
{
    static const int s_Fd = memfd_create("quarnix-fuzz-replay", 0);
    FUZZ_CHECK(s_Fd >= 0);

    ReplayReader Reader;
    char Error[256] = "";
    if (!Reader.Parse(pData, Size, Error, sizeof(Error)))
    {
        FUZZ_CHECK(Error[0] != 0);
        return;
    }

    char Path[64];
    snprintf(Path, sizeof(Path), "/proc/self/fd/%d", s_Fd);
    ReplayWriter Writer;
    FUZZ_CHECK(Writer.Open(Path, Reader.GetHeader(), Error, sizeof(Error)));
    SReplayFrame Frame;
    unsigned Frames = 0;
    while (Reader.NextFrame(&Frame))
    {
        ++Frames;
        FUZZ_CHECK(std::isfinite(Frame.m_Step) && Frame.m_Step >= 0.0f);
        FUZZ_CHECK(Frame.m_ChangedCount <= 256);
        for (unsigned i = 1; i < Frame.m_ChangedCount; ++i)
            FUZZ_CHECK(Frame.m_pChangedKeys[i] > Frame.m_pChangedKeys[i - 1]);
        FUZZ_CHECK(Writer.WriteFrame(Frame.m_Step, Frame.m_pChangedKeys, Frame.m_ChangedCount));
    }
    FUZZ_CHECK(Frames == Reader.GetFrameCount());
    if (Reader.GetStateFrame() != 0)
        FUZZ_CHECK(Writer.Finish(Reader.GetStateHash()));
    else
        FUZZ_CHECK(Reader.GetStateHash() == 0);

    // A recording without its end state is the file as the writer leaves it after its last frame.
    std::vector<uint8_t> Written(Size + 1);
    FUZZ_CHECK(pread(s_Fd, Written.data(), Written.size(), 0) == ssize_t(Size));
    FUZZ_CHECK(memcmp(Written.data(), pData, Size) == 0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t Size)
{
    static const bool s_Started = (FuzzStart(nullptr), true);
    (void)s_Started;

    CheckReplay(pData, Size);
    if (Size >= 4)
    {
        std::vector<uint8_t> Sealed(pData, pData + Size);
        const uint32_t Crc = uint32_t(crc32(0, Sealed.data(), uInt(Size - 4)));
        for (int i = 0; i < 4; ++i)
            Sealed[Size - 4 + size_t(i)] = uint8_t(Crc >> (8 * i));
        CheckReplay(Sealed.data(), Size);
    }
    return 0;
}
