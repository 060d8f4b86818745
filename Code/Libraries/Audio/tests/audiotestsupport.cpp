// audiotestsupport -- tone files in memory, a capture of the loopback mix and level measures.
#include "audiotestsupport.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

// Makes the sounds tests play and measures what comes out. A tone goes from MakeToneWav through
// MakeWav and WriteBytes to a TempPath file; rendered frames return through SCapture::Append and
// are measured over frame ranges that SecondsToFrames gives. ReportCapture swaps in plain
// functions as output handlers, which is why its records are static and shared by all instances.
static const double kPi = 3.14159265358979323846;

// Shifting takes the low byte first whatever the host's byte order: 0x1234 in two bytes becomes 34
// 12. Bytes above NumBytes are dropped.
static void PutLittleEndian(std::vector<unsigned char>& Bytes, unsigned int Value, int NumBytes)
{
    for (int i = 0; i < NumBytes; ++i)
        Bytes.push_back((unsigned char)((Value >> (8 * i)) & 0xFF));
}

// Samples are interleaved for stereo and follow a 44-byte header.
std::vector<unsigned char> MakeWav(const std::vector<short>& Samples, int SampleRate, int NumChannels)
{
    unsigned int DataBytes = unsigned(Samples.size() * 2);
    std::vector<unsigned char> Bytes;
    Bytes.insert(Bytes.end(), { 'R', 'I', 'F', 'F' });
    // The RIFF size leaves out its own first 8 bytes: 22050 mono samples are 44100 data bytes, so
    // 44136 is stored.
    PutLittleEndian(Bytes, 36 + DataBytes, 4);
    Bytes.insert(Bytes.end(), { 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ' });
    PutLittleEndian(Bytes, 16, 4);
    PutLittleEndian(Bytes, 1, 2);   // PCM
    PutLittleEndian(Bytes, unsigned(NumChannels), 2);
    PutLittleEndian(Bytes, unsigned(SampleRate), 4);
    // Bytes per second, 88200 for 44100 Hz mono; the next field is bytes per frame, 2 for mono and
    // 4 for stereo.
    PutLittleEndian(Bytes, unsigned(SampleRate * NumChannels * 2), 4);
    PutLittleEndian(Bytes, unsigned(NumChannels * 2), 2);
    PutLittleEndian(Bytes, 16, 2);
    Bytes.insert(Bytes.end(), { 'd', 'a', 't', 'a' });
    PutLittleEndian(Bytes, DataBytes, 4);
    for (short Sample : Samples)
        PutLittleEndian(Bytes, (unsigned short)Sample, 2);
    return Bytes;
}

std::vector<unsigned char> MakeToneWav(float Seconds, float Frequency, float Peak, int SampleRate, int NumChannels)
{
    // Adding a half rounds to the nearest frame, so a product just under a whole number loses
    // none.
    size_t NumFrames = size_t(Seconds * SampleRate + 0.5f);
    std::vector<short> Samples;
    for (size_t i = 0; i < NumFrames; ++i)
    {
        // The phase comes from the frame index, not a running sum, so rounding errors do not build
        // up. A peak above 1 would leave the range of a short.
        double Value = Peak * sin(2.0 * kPi * Frequency * double(i) / SampleRate);
        for (int Channel = 0; Channel < NumChannels; ++Channel)
            Samples.push_back(short(lround(Value * 32767.0)));
    }
    return MakeWav(Samples, SampleRate, NumChannels);
}

bool WriteBytes(const std::string& Path, const std::vector<unsigned char>& Bytes)
{
    FILE* pFile = fopen(Path.c_str(), "wb");
    if (!pFile)
        return false;
    // The whole buffer is one item, so 1 means all of it was written. An empty buffer would return
    // 0 and is counted as success separately.
    bool Written = Bytes.empty() || fwrite(Bytes.data(), Bytes.size(), 1, pFile) == 1;
    // Closing comes first in the condition so that the file is closed even after a failed write;
    // buffered data may also fail only here.
    return fclose(pFile) == 0 && Written;
}

// The scratch directory goes when the test program ends.
static struct SScratchDirectory
{
    std::string m_Path;
    ~SScratchDirectory()
    {
        // The error code form keeps a failed removal from throwing out of a destructor.
        std::error_code Error;
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path, Error);
    }
} s_Scratch;

// Named by the start time: unique enough for programs of one machine, without a process id call
// that differs from system to system.
std::string TempPath(const char* pName)
{
    // Empty until the first call, which creates the directory; later calls reuse it. Only the name
    // is returned: neither the file nor a subdirectory in pName is created.
    std::string& s_Directory = s_Scratch.m_Path;
    if (s_Directory.empty())
    {
        std::error_code Error;
        std::filesystem::path Temp = std::filesystem::temp_directory_path(Error);
        if (Error)
            Temp = ".";
        long long Stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        s_Directory = (Temp / ("quarnix-audio-tests-" + std::to_string(Stamp))).string();
        std::filesystem::create_directories(s_Directory, Error);
    }
    return s_Directory + "/" + pName;
}

void SCapture::Append(void* pUserData, const float* pSamples, int NumFrames)
{
    // pUserData must be the SCapture given with the callback, and it must outlive the rendering.
    // Each frame is two floats.
    SCapture& Capture = *static_cast<SCapture*>(pUserData);
    Capture.m_Samples.insert(Capture.m_Samples.end(), pSamples, pSamples + NumFrames * 2);
}

// The range excludes EndFrame and is cut to what was captured. An empty range gives 0, the same as
// silence, and avoids dividing by zero.
float SCapture::Rms(int Channel, size_t FirstFrame, size_t EndFrame) const
{
    if (EndFrame > NumFrames())
        EndFrame = NumFrames();
    if (EndFrame <= FirstFrame)
        return 0.0f;
    double Sum = 0.0;
    for (size_t i = FirstFrame; i < EndFrame; ++i)
        Sum += double(m_Samples[i * 2 + Channel]) * m_Samples[i * 2 + Channel];
    return float(sqrt(Sum / double(EndFrame - FirstFrame)));
}

float SCapture::Peak(int Channel, size_t FirstFrame, size_t EndFrame) const
{
    float Peak = 0.0f;
    for (size_t i = FirstFrame; i < EndFrame && i < NumFrames(); ++i)
        Peak = std::max(Peak, std::fabs(m_Samples[i * 2 + Channel]));
    return Peak;
}

size_t SCapture::LastAudibleFrame(float Threshold) const
{
    // i stays one above the frame looked at, so the unsigned count stops at 0 without wrapping.
    for (size_t i = NumFrames(); i > 0; --i)
        if (std::fabs(m_Samples[(i - 1) * 2]) > Threshold || std::fabs(m_Samples[(i - 1) * 2 + 1]) > Threshold)
            return i - 1;
    return 0;
}

size_t SecondsToFrames(float Seconds)
{
    // Fixed at 44100 Hz and rounded: 0.25 s gives 11025 frames.
    return size_t(Seconds * 44100.0f + 0.5f);
}

std::vector<std::string> ReportCapture::s_Reports;
std::string ReportCapture::s_Standard;
std::string ReportCapture::s_Debug;

static EMessageBoxResult RecordReport(const char* pText, const char*)
{
    ReportCapture::s_Reports.push_back(pText);
    return EMBR_Retry;
}

static void RecordStandard(const char* pText)
{
    ReportCapture::s_Standard += pText;
}

static void RecordDebug(const char* pText)
{
    ReportCapture::s_Debug += pText;
}

// Starting a capture also empties what an earlier one recorded. Nested captures must end in
// reverse order, or the wrong handlers are put back.
ReportCapture::ReportCapture()
{
    Clear();
    m_PreviousBox = SetMessageBoxHandler(RecordReport);
    m_PreviousStandard = SetStandardOutputHandler(RecordStandard);
    m_PreviousDebug = SetDebugOutputHandler(RecordDebug);
}

ReportCapture::~ReportCapture()
{
    SetMessageBoxHandler(m_PreviousBox);
    SetStandardOutputHandler(m_PreviousStandard);
    SetDebugOutputHandler(m_PreviousDebug);
}

size_t ReportCapture::Count(const char* pCondition) const
{
    // The closing quote is part of the match, so a condition does not count reports of a longer
    // one that begins with it.
    std::string Quoted = std::string("Assertion failed: \"") + pCondition + "\"";
    size_t Found = 0;
    for (const std::string& Report : s_Reports)
        if (Report.compare(0, Quoted.size(), Quoted) == 0)
            ++Found;
    return Found;
}

std::string ReportCapture::Site(const char* pCondition) const
{
    std::string Quoted = std::string("Assertion failed: \"") + pCondition + "\"";
    for (const std::string& Report : s_Reports)
    {
        if (Report.compare(0, Quoted.size(), Quoted) != 0)
            continue;
        size_t Start = Report.find("\nin ");
        // A missing "in" line carries npos over to End, so one test covers both failures.
        size_t End = Start == std::string::npos ? Start : Report.find('\n', Start + 1);
        if (End == std::string::npos)
            return "";
        std::string Site = Report.substr(Start + 4, End - Start - 4);
        size_t File = Site.rfind(" in ");
        size_t Slash = Site.rfind('/');
        if (File != std::string::npos && Slash != std::string::npos && Slash > File)
            Site.erase(File + 4, Slash - File - 3);
        return Site;
    }
    return "";
}

void ReportCapture::Clear()
{
    s_Reports.clear();
    s_Standard.clear();
    s_Debug.clear();
}
