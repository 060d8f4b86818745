// wavefile -- WAV decoding through the system's RIFF functions (winmm's mmio).
#include "wavefile.h"

#include "platformdebugoutput.h"

#include <cstdio>
#include <cstring>

static void PrintWaveMessage(const char* pFormat, const char* pDetail)
{
    char Text[512];
    snprintf(Text, sizeof(Text), pFormat, pDetail);
    PlatformDebugOutput(Text);
}

// From the current position of an open RIFF file: descends into the "WAVE" form, reads its "fmt "
// chunk into Format and leaves Data describing the "data" chunk, its size cut to whole frames and
// to the bytes before Limit (a file window's end; -1 for none). Prints why a sound cannot play.
static bool FindWaveData(HMMIO File, LONG Limit, WAVEFORMATEX& Format, MMCKINFO& Data)
{
    MMCKINFO Riff = {};
    Riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    if (mmioDescend(File, &Riff, nullptr, MMIO_FINDRIFF) != MMSYSERR_NOERROR)
    {
        PrintWaveMessage("Audio: cannot decode a sound: %s\n", "not a WAV file");
        return false;
    }
    MMCKINFO Chunk = {};
    Chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
    if (mmioDescend(File, &Chunk, &Riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR || Chunk.cksize < sizeof(PCMWAVEFORMAT))
    {
        PrintWaveMessage("Audio: cannot decode a sound: %s\n", "no format chunk");
        return false;
    }
    memset(&Format, 0, sizeof(Format));
    LONG FormatBytes = Chunk.cksize < sizeof(WAVEFORMATEX) ? LONG(Chunk.cksize) : LONG(sizeof(WAVEFORMATEX));
    if (mmioRead(File, reinterpret_cast<HPSTR>(&Format), FormatBytes) != FormatBytes)
    {
        PrintWaveMessage("Audio: cannot decode a sound: %s\n", "the format chunk is cut short");
        return false;
    }
    // The extensible format's tail is not kept: what it adds (a channel mask) mono and stereo do
    // not need, so the sound plays as the plain format of its sub-type.
    if (Format.wFormatTag == WAVE_FORMAT_EXTENSIBLE && Chunk.cksize >= sizeof(WAVEFORMATEXTENSIBLE))
    {
        WAVEFORMATEXTENSIBLE Extensible;
        mmioSeek(File, Chunk.dwDataOffset, SEEK_SET);
        mmioRead(File, reinterpret_cast<HPSTR>(&Extensible), sizeof(Extensible));
        Format.wFormatTag = WORD(Extensible.SubFormat.Data1);
    }
    Format.cbSize = 0;
    mmioAscend(File, &Chunk, 0);
    bool IsPCM = Format.wFormatTag == WAVE_FORMAT_PCM;
    bool IsFloat = Format.wFormatTag == WAVE_FORMAT_IEEE_FLOAT && Format.wBitsPerSample == 32;
    if (!IsPCM && !IsFloat)
    {
        PrintWaveMessage("Audio: cannot decode a sound: %s\n", "only PCM and float WAV files play");
        return false;
    }
    if (Format.nChannels != 1 && Format.nChannels != 2)
    {
        char Count[16];
        snprintf(Count, sizeof(Count), "%d", Format.nChannels);
        PrintWaveMessage("Audio: a sound with %s channels cannot play (mono and stereo can)\n", Count);
        return false;
    }
    if (Format.nSamplesPerSec == 0 || Format.nBlockAlign == 0)
    {
        PrintWaveMessage("Audio: a sound has no sample rate%s\n", "");
        return false;
    }
    Data = MMCKINFO();
    Data.ckid = mmioFOURCC('d', 'a', 't', 'a');
    if (mmioDescend(File, &Data, &Riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR)
    {
        PrintWaveMessage("Audio: cannot decode a sound: %s\n", "no data chunk");
        return false;
    }
    if (Limit >= 0 && LONG(Data.dwDataOffset + Data.cksize) > Limit)
        Data.cksize = Limit > LONG(Data.dwDataOffset) ? DWORD(Limit - LONG(Data.dwDataOffset)) : 0;
    Data.cksize -= Data.cksize % Format.nBlockAlign;
    if (Data.cksize == 0)
    {
        PrintWaveMessage("Audio: a sound holds %s\n", "no samples");
        return false;
    }
    return true;
}

bool DecodeWaveImage(const void* pFile, unsigned int NumBytes, SWaveImage& Image)
{
    // mmio reads the caller's bytes in place; it writes nothing to them when opened for reading.
    MMIOINFO Info = {};
    Info.fccIOProc = FOURCC_MEM;
    Info.pchBuffer = static_cast<HPSTR>(const_cast<void*>(pFile));
    Info.cchBuffer = LONG(NumBytes);
    HMMIO File = pFile && NumBytes ? mmioOpenA(nullptr, &Info, MMIO_READ) : nullptr;
    if (!File)
    {
        PrintWaveMessage("Audio: cannot decode a sound: %s\n", "empty");
        return false;
    }
    MMCKINFO Data;
    bool Decoded = FindWaveData(File, LONG(NumBytes), Image.m_Format, Data);
    if (Decoded)
    {
        Image.m_NumBytes = Data.cksize;
        Image.m_pData = new unsigned char[Data.cksize];
        Decoded = mmioRead(File, reinterpret_cast<HPSTR>(Image.m_pData), LONG(Data.cksize)) == LONG(Data.cksize);
        if (!Decoded)
        {
            PrintWaveMessage("Audio: cannot decode a sound: %s\n", "the data is cut short");
            delete[] Image.m_pData;
            Image.m_pData = nullptr;
            Image.m_NumBytes = 0;
        }
    }
    mmioClose(File, 0);
    return Decoded;
}

WaveStream::WaveStream()
    : m_File(nullptr)
    , m_Format()
    , m_DataStart(0)
    , m_DataBytes(0)
    , m_DataPos(0)
{
}

WaveStream::~WaveStream()
{
    if (m_File)
        mmioClose(m_File, 0);
}

bool WaveStream::Open(const char* pPath, unsigned int FileOffset, unsigned int Length)
{
    m_File = mmioOpenA(const_cast<char*>(pPath), nullptr, MMIO_READ | MMIO_DENYWRITE);
    if (!m_File)
    {
        PrintWaveMessage("Audio: cannot open the stream %s\n", pPath);
        return false;
    }
    // The window's WAV file is found by descending from the window's first byte.
    MMCKINFO Data;
    if (mmioSeek(m_File, LONG(FileOffset), SEEK_SET) != LONG(FileOffset) ||
        !FindWaveData(m_File, LONG(FileOffset + Length), m_Format, Data))
    {
        mmioClose(m_File, 0);
        m_File = nullptr;
        return false;
    }
    m_DataStart = LONG(Data.dwDataOffset);
    m_DataBytes = Data.cksize;
    m_DataPos = 0;
    return true;
}

unsigned int WaveStream::Read(void* pBuffer, unsigned int NumBytes)
{
    if (!m_File)
        return 0;
    unsigned int Left = m_DataBytes - m_DataPos;
    if (NumBytes > Left)
        NumBytes = Left;
    NumBytes -= NumBytes % m_Format.nBlockAlign;
    if (NumBytes == 0)
        return 0;
    LONG Read = mmioRead(m_File, static_cast<HPSTR>(pBuffer), LONG(NumBytes));
    if (Read <= 0)
        return 0;
    m_DataPos += unsigned(Read);
    return unsigned(Read) - unsigned(Read) % m_Format.nBlockAlign;
}

bool WaveStream::Rewind()
{
    if (!m_File || mmioSeek(m_File, m_DataStart, SEEK_SET) != m_DataStart)
        return false;
    m_DataPos = 0;
    return true;
}

const WAVEFORMATEX& WaveStream::GetFormat() const
{
    return m_Format;
}

unsigned int WaveStream::GetNumFrames() const
{
    return m_File ? m_DataBytes / m_Format.nBlockAlign : 0;
}
