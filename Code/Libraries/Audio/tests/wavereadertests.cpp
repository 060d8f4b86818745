// wavereadertests -- the WAV reader finds the frames the platform's decoder plays, in every layout
// the game's files might have, and refuses what cannot play.
#include "audiotestsupport.h"
#include "silentmixer.h"
#include "wavereader.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
struct SWaveCase
{
    const char* m_What;
    int m_Tag;   // 1 PCM, 3 float, 0x11 IMA ADPCM
    int m_NumChannels;
    int m_SampleRate;
    int m_Bits;
    int m_NumFrames;
    bool m_Extensible;   // the tag stated in an extensible format's sub-format
    int m_ChunkBefore;   // bytes of a chunk between the format and the data (odd ones padded)
    int m_StatedExtra;   // the data chunk claims this many bytes more than the file holds
    int m_CutBytes;   // bytes missing from the file's end
    long long m_Frames;   // what plays; 0: refused
    bool m_PlatformAgrees;   // the platform's decoder decides the same
};

void Put(std::vector<unsigned char>& Bytes, unsigned int Value, int NumBytes)
{
    for (int i = 0; i < NumBytes; ++i)
        Bytes.push_back((unsigned char)(Value >> (8 * i)));
}

void PutId(std::vector<unsigned char>& Bytes, const char* pId)
{
    Bytes.insert(Bytes.end(), pId, pId + 4);
}

std::vector<unsigned char> MakeImage(const SWaveCase& Case)
{
    const unsigned Block = unsigned(Case.m_NumChannels * Case.m_Bits / 8);
    const unsigned DataBytes = Block * unsigned(Case.m_NumFrames);
    std::vector<unsigned char> Bytes;
    PutId(Bytes, "RIFF");
    Put(Bytes, 0, 4);   // filled in below
    PutId(Bytes, "WAVE");
    PutId(Bytes, "fmt ");
    Put(Bytes, Case.m_Extensible ? 40 : 16, 4);
    Put(Bytes, Case.m_Extensible ? 0xFFFE : unsigned(Case.m_Tag), 2);
    Put(Bytes, unsigned(Case.m_NumChannels), 2);
    Put(Bytes, unsigned(Case.m_SampleRate), 4);
    Put(Bytes, unsigned(Case.m_SampleRate) * Block, 4);
    Put(Bytes, Block, 2);
    Put(Bytes, unsigned(Case.m_Bits), 2);
    if (Case.m_Extensible)
    {
        Put(Bytes, 22, 2);
        Put(Bytes, unsigned(Case.m_Bits), 2);
        Put(Bytes, Case.m_NumChannels == 2 ? 3 : 4, 4);   // front left and right, or centre
        const unsigned char Tail[14] = { 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71 };
        Put(Bytes, unsigned(Case.m_Tag), 2);
        Bytes.insert(Bytes.end(), Tail, Tail + 14);
    }
    if (Case.m_ChunkBefore)
    {
        PutId(Bytes, "LIST");
        Put(Bytes, unsigned(Case.m_ChunkBefore), 4);
        Bytes.insert(Bytes.end(), size_t(Case.m_ChunkBefore + (Case.m_ChunkBefore & 1)), 'x');
    }
    PutId(Bytes, "data");
    Put(Bytes, DataBytes + unsigned(Case.m_StatedExtra), 4);
    for (unsigned i = 0; i < DataBytes; ++i)
        Bytes.push_back((unsigned char)(i * 7));
    Bytes.resize(Bytes.size() - size_t(Case.m_CutBytes));
    unsigned RiffSize = unsigned(Bytes.size() - 8);
    for (int i = 0; i < 4; ++i)
        Bytes[size_t(4 + i)] = (unsigned char)(RiffSize >> (8 * i));
    return Bytes;
}

const SWaveCase kCases[] = {
    { "16-bit mono", 1, 1, 44100, 16, 1000, false, 0, 0, 0, 1000, true },
    { "8-bit stereo", 1, 2, 22050, 8, 700, false, 0, 0, 0, 700, true },
    { "24-bit mono", 1, 1, 32000, 24, 333, false, 0, 0, 0, 333, true },
    { "32-bit float stereo", 3, 2, 48000, 32, 480, false, 0, 0, 0, 480, true },
    { "64-bit float mono", 3, 1, 44100, 64, 100, false, 0, 0, 0, 100, true },
    { "extensible 16-bit stereo", 1, 2, 44100, 16, 900, true, 0, 0, 0, 900, true },
    { "an odd chunk before the data", 1, 1, 11025, 16, 250, false, 3, 0, 0, 250, true },
    { "data stated past the end", 1, 1, 44100, 16, 400, false, 0, 1000, 0, 400, true },
    { "a partial last frame", 1, 2, 44100, 16, 1000, false, 0, 0, 1, 999, true },
    { "three channels", 1, 3, 44100, 16, 100, false, 0, 0, 0, 0, true },
    { "no samples", 1, 1, 44100, 16, 0, false, 0, 0, 0, 0, true },
    { "12-bit PCM", 1, 1, 44100, 12, 100, false, 0, 0, 0, 0, false },
    { "IMA ADPCM", 0x11, 1, 44100, 4, 100, false, 0, 0, 0, 0, false },
};
}   // namespace

// Frames, rate and channels of each layout; where the platform's decoder is the clock's elsewhere,
// it finds the same frames at the same rate, or refuses alike.
TEST(WaveReader, FindsWhatThePlatformPlays)
{
    for (const SWaveCase& Case : kCases)
    {
        std::vector<unsigned char> Image = MakeImage(Case);
        SWaveLayout Layout;
        const char* pReason = nullptr;
        bool Read = ReadWaveLayout(Image.data(), unsigned(Image.size()), Layout, &pReason);
        EXPECT_EQ(Case.m_Frames > 0, Read) << Case.m_What;
        if (Read)
        {
            EXPECT_EQ(Case.m_Frames, Layout.m_NumFrames) << Case.m_What;
            EXPECT_EQ(Case.m_SampleRate, Layout.m_SampleRate) << Case.m_What;
            EXPECT_EQ(Case.m_NumChannels, Layout.m_NumChannels) << Case.m_What;
            EXPECT_EQ(Case.m_Tag == 3, Layout.m_IsFloat) << Case.m_What;
            EXPECT_LE(Layout.m_DataOffset + Layout.m_DataBytes, Image.size()) << Case.m_What;
        }
        else
        {
            EXPECT_NE(nullptr, pReason) << Case.m_What;
        }
        if (!Case.m_PlatformAgrees)
            continue;
        ReportCapture Quiet;   // the platform's decoder says why it refuses
        SSoundMeasure Measure;
        bool Measured = MeasureSampleSound(Image.data(), unsigned(Image.size()), Measure);
        EXPECT_EQ(Read, Measured) << Case.m_What;
        if (Read && Measured)
        {
            EXPECT_EQ(Layout.m_NumFrames, Measure.m_NumFrames) << Case.m_What;
            EXPECT_EQ(Layout.m_SampleRate, Measure.m_SampleRate) << Case.m_What;
        }
    }
}

// Images that are not WAV files, or are cut inside their header, are refused with a reason.
TEST(WaveReader, RefusesWhatIsNotAWaveFile)
{
    std::vector<unsigned char> Good = MakeToneWav(0.01f, 440.0f, 0.5f);
    std::vector<std::vector<unsigned char>> Bad = {
        {},
        std::vector<unsigned char>(Good.begin(), Good.begin() + 11),
        std::vector<unsigned char>(Good.begin(), Good.begin() + 30),   // inside the format chunk
        std::vector<unsigned char>(Good.begin(), Good.begin() + 36),   // no data chunk
        std::vector<unsigned char>(100, 'R'),
    };
    Bad.push_back(Good);
    Bad.back()[8] = 'X';   // "XAVE"
    for (size_t i = 0; i < Bad.size(); ++i)
    {
        SWaveLayout Layout;
        const char* pReason = nullptr;
        EXPECT_FALSE(ReadWaveLayout(Bad[i].data(), unsigned(Bad[i].size()), Layout, &pReason)) << i;
        EXPECT_NE(nullptr, pReason) << i;
    }
    SWaveLayout Layout;
    EXPECT_FALSE(ReadWaveLayout(nullptr, 100, Layout, nullptr));
}
