// wavefiletests -- WAV decoding through winmm's mmio: whole images in memory and file windows.
#include "audiotestsupport.h"
#include "wavefile.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{
// Appends a four-byte little-endian number.
void PutNumber(std::vector<unsigned char>& Bytes, unsigned int Value)
{
    for (int i = 0; i < 4; ++i)
        Bytes.push_back((unsigned char)(Value >> (8 * i)));
}

// Frees the decoded data whatever the test's outcome.
struct SImage : SWaveImage
{
    ~SImage() { delete[] m_pData; }
};
}

// A mono and a stereo tone decode to their format as stated and every data byte.
TEST(WaveImageDecoding, DecodesFormatAndData)
{
    const int Cases[][2] = { { 1, 44100 }, { 2, 22050 } };
    for (const auto& Case : Cases)
    {
        std::vector<unsigned char> Wav = MakeToneWav(0.25f, 440.0f, 0.5f, Case[1], Case[0]);
        SImage Image;
        ASSERT_TRUE(DecodeWaveImage(Wav.data(), unsigned(Wav.size()), Image));
        EXPECT_EQ(WAVE_FORMAT_PCM, Image.m_Format.wFormatTag);
        EXPECT_EQ(Case[0], Image.m_Format.nChannels);
        EXPECT_EQ(unsigned(Case[1]), Image.m_Format.nSamplesPerSec);
        EXPECT_EQ(16, Image.m_Format.wBitsPerSample);
        ASSERT_EQ(Wav.size() - 44, Image.m_NumBytes);
        EXPECT_EQ(0, memcmp(Wav.data() + 44, Image.m_pData, Image.m_NumBytes));
    }
}

// Chunks before "fmt " and after "data" are stepped over; a data chunk longer than the file is
// cut to the bytes there are, in whole frames.
TEST(WaveImageDecoding, FindsChunksAndCutsShortData)
{
    std::vector<unsigned char> Tone = MakeToneWav(0.1f, 440.0f, 0.5f);
    std::vector<unsigned char> Wav(Tone.begin(), Tone.begin() + 12);
    Wav.insert(Wav.end(), { 'L', 'I', 'S', 'T' });
    PutNumber(Wav, 4);
    Wav.insert(Wav.end(), { 'I', 'N', 'F', 'O' });
    Wav.insert(Wav.end(), Tone.begin() + 12, Tone.end());
    unsigned int RiffSize = unsigned(Wav.size() - 8);
    memcpy(&Wav[4], &RiffSize, 4);
    SImage Image;
    ASSERT_TRUE(DecodeWaveImage(Wav.data(), unsigned(Wav.size()), Image));
    EXPECT_EQ(Tone.size() - 44, Image.m_NumBytes);

    // The file ends one and a half frames early.
    std::vector<unsigned char> Cut(Tone.begin(), Tone.end() - 3);
    SImage CutImage;
    ASSERT_TRUE(DecodeWaveImage(Cut.data(), unsigned(Cut.size()), CutImage));
    EXPECT_EQ(Tone.size() - 44 - 4, CutImage.m_NumBytes);
}

// What cannot play is refused with a message: nothing, not RIFF, three channels, 24-bit float, no data.
TEST(WaveImageDecoding, RefusesWhatCannotPlay)
{
    std::vector<unsigned char> Tone = MakeToneWav(0.1f, 440.0f, 0.5f);
    std::vector<unsigned char> Garbage(100, 'x');
    std::vector<unsigned char> ThreeChannels = MakeToneWav(0.1f, 440.0f, 0.5f, 44100, 3);
    std::vector<unsigned char> Float24 = Tone;
    Float24[20] = 3;    // IEEE float
    Float24[34] = 24;   // bits per sample
    std::vector<unsigned char> NoData(Tone.begin(), Tone.begin() + 36);
    unsigned int RiffSize = 28;
    memcpy(&NoData[4], &RiffSize, 4);
    struct SCase
    {
        const char* m_pName;
        const std::vector<unsigned char>* m_pBytes;
        const char* m_pMessage;
    } Cases[] = {
        { "empty", nullptr, "empty" },
        { "garbage", &Garbage, "not a WAV file" },
        { "three channels", &ThreeChannels, "3 channels" },
        { "24-bit float", &Float24, "only PCM and float" },
        { "no data chunk", &NoData, "no data chunk" },
    };
    for (const SCase& Case : Cases)
    {
        ReportCapture Reports;
        SImage Image;
        bool Decoded = Case.m_pBytes ? DecodeWaveImage(Case.m_pBytes->data(), unsigned(Case.m_pBytes->size()), Image)
                                     : DecodeWaveImage(nullptr, 0, Image);
        EXPECT_FALSE(Decoded) << Case.m_pName;
        EXPECT_EQ(nullptr, Image.m_pData) << Case.m_pName;
        EXPECT_NE(std::string::npos, ReportCapture::s_Debug.find(Case.m_pMessage)) << Case.m_pName << ": " << ReportCapture::s_Debug;
    }
}

namespace
{
// A WAV file placed at an offset inside a larger file, with bytes after it.
class WaveStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Wav = MakeToneWav(0.2f, 440.0f, 0.5f, 22050, 2);
        std::vector<unsigned char> File(1000, 'p');
        File.insert(File.end(), m_Wav.begin(), m_Wav.end());
        File.insert(File.end(), 500, 'q');
        m_Path = TempPath("window.bin");
        ASSERT_TRUE(WriteBytes(m_Path, File));
    }

    std::vector<unsigned char> m_Wav;
    std::string m_Path;
};
}

// The window's data reads in whole frames to its end, and again from the start after Rewind.
TEST_F(WaveStreamTest, ReadsTheWindowAndRewinds)
{
    WaveStream Stream;
    ASSERT_TRUE(Stream.Open(m_Path.c_str(), 1000, unsigned(m_Wav.size())));
    EXPECT_EQ(2, Stream.GetFormat().nChannels);
    EXPECT_EQ(22050u, Stream.GetFormat().nSamplesPerSec);
    EXPECT_EQ((m_Wav.size() - 44) / 4, Stream.GetNumFrames());

    std::vector<unsigned char> Data;
    unsigned char Buffer[1001];
    for (unsigned int Read; (Read = Stream.Read(Buffer, sizeof(Buffer))) > 0;)
    {
        EXPECT_EQ(0u, Read % 4);
        Data.insert(Data.end(), Buffer, Buffer + Read);
    }
    ASSERT_EQ(m_Wav.size() - 44, Data.size());
    EXPECT_EQ(0, memcmp(m_Wav.data() + 44, Data.data(), Data.size()));

    ASSERT_TRUE(Stream.Rewind());
    ASSERT_EQ(1000u, Stream.Read(Buffer, 1000));
    EXPECT_EQ(0, memcmp(m_Wav.data() + 44, Buffer, 1000));
}

// A window cut inside the data chunk ends the data there; a missing file or a window without a
// WAV file is refused.
TEST_F(WaveStreamTest, WindowLimitsAndRefusals)
{
    WaveStream Short;
    ASSERT_TRUE(Short.Open(m_Path.c_str(), 1000, 44 + 400));
    EXPECT_EQ(100u, Short.GetNumFrames());

    ReportCapture Reports;
    WaveStream Missing;
    EXPECT_FALSE(Missing.Open(TempPath("absent.wav").c_str(), 0, 100));
    WaveStream Padding;
    EXPECT_FALSE(Padding.Open(m_Path.c_str(), 0, 1000));
    unsigned char Buffer[16];
    EXPECT_EQ(0u, Missing.Read(Buffer, sizeof(Buffer)));
    EXPECT_NE(std::string::npos, ReportCapture::s_Debug.find("cannot open the stream"));
}
