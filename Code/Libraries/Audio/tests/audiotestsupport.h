// audiotestsupport -- tone files in memory, a capture of the loopback mix and level measures.
#pragma once

#include "platformdebugoutput.h"
#include "platformmessagebox.h"

#include <string>
#include <vector>

// A mono or stereo 16-bit PCM WAV file image: a sine of the given frequency and peak (0 to 1).
std::vector<unsigned char> MakeToneWav(float Seconds, float Frequency, float Peak, int SampleRate = 44100,
                                       int NumChannels = 1);
std::vector<unsigned char> MakeWav(const std::vector<short>& Samples, int SampleRate, int NumChannels);
bool WriteBytes(const std::string& Path, const std::vector<unsigned char>& Bytes);
std::string TempPath(const char* pName);   // a file name in a per-process scratch directory

// Collects every frame the loopback device renders (interleaved left, right).
struct SCapture
{
    std::vector<float> m_Samples;

    static void Append(void* pUserData, const float* pSamples, int NumFrames);
    size_t NumFrames() const { return m_Samples.size() / 2; }
    // root mean square of one side
    float Rms(int Channel, size_t FirstFrame, size_t EndFrame) const;
    // largest magnitude of one side
    float Peak(int Channel, size_t FirstFrame, size_t EndFrame) const;
    // last frame above the threshold, 0 if none
    size_t LastAudibleFrame(float Threshold) const;
};

size_t SecondsToFrames(float Seconds);

// While alive, failed checks are recorded instead of shown, and the text they print is kept. The
// box answers Retry, so a site keeps reporting and every failure is seen.
class ReportCapture
{
public:
    ReportCapture();
    ~ReportCapture();

    size_t Count(const char* pCondition) const;   // reports of this condition text
    // "<function> in <file name> at line <n>" of its first report
    std::string Site(const char* pCondition) const;
    size_t Total() const { return s_Reports.size(); }
    void Clear();

    static std::vector<std::string> s_Reports;   // the text of each box
    static std::string s_Standard;               // standard output
    static std::string s_Debug;                  // debugger output

private:
    MessageBoxHandler m_PreviousBox;
    TextOutputHandler m_PreviousStandard;
    TextOutputHandler m_PreviousDebug;
};
