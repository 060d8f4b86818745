// recordingmixer -- a mixer that plays nothing and remembers every call, for exact checks.
#include "recordingmixer.h"

#include <cstdio>
#include <cstring>

// Keeps a model of sounds and channels in two maps and writes calls that change something to
// m_Calls as text, before their arguments are checked, so refused calls show up too. Queries such
// as GetChannelPosition add nothing to the log. Sounds, channels, groups and the reverb draw
// handles from one counter that starts at 1, so no two share a number and 0 can mean failure.
// Releasing or ending only sets flags; map entries stay for inspection, while FindChannel hides
// ended channels from the setters.
static std::string Describe(const char* pFormat, double A = 0.0, double B = 0.0, double C = 0.0)
{
    char Text[256];
    // Every value arrives as a double, so formats must use %g or similar. It keeps six significant
    // digits: 1.0f is logged as 1, but 1234567 as 1.23457e+06.
    snprintf(Text, sizeof(Text), pFormat, A, B, C);
    return Text;
}

// Built byte by byte, so neither alignment nor the host's byte order matters: 44 AC 00 00 gives
// 44100. The caller must ensure four readable bytes.
static unsigned int ReadLittleEndian(const unsigned char* pBytes)
{
    return unsigned(pBytes[0]) | unsigned(pBytes[1]) << 8 | unsigned(pBytes[2]) << 16 | unsigned(pBytes[3]) << 24;
}

RecordingMixer::RecordingMixer()
{
}

RecordingMixer::~RecordingMixer()
{
    // m_Calls dies with the mixer, so the log is copied out here, replacing what the target held.
    // The target vector must outlive the mixer.
    if (m_pFinalCalls)
    {
        *m_pFinalCalls = m_Calls;
        m_pFinalCalls->push_back("Closed");
    }
}

bool RecordingMixer::Init(int MaxChannels)
{
    m_MaxChannels = MaxChannels;
    m_Calls.push_back(Describe("Init %g", MaxChannels));
    return true;
}

void RecordingMixer::Update(float ElapsedSeconds)
{
    m_Calls.push_back(Describe("Update %g", ElapsedSeconds));
    for (auto& Entry : m_Channels)
    {
        SChannel& Channel = Entry.second;
        if (!Channel.m_Playing || Channel.m_Paused)
            continue;
        // PlaySound accepts only known sounds and entries are not erased, so this lookup finds an
        // existing one.
        const SSound& Sound = m_Sounds[Channel.m_Sound];
        Channel.m_Position += ElapsedSeconds * 1000.0f;
        if (Channel.m_Position >= float(Sound.m_LengthMs))
        {
            // A looping sound of zero length ends instead: subtracting 0 below would never finish.
            if (Sound.m_Looping && Sound.m_LengthMs > 0)
            {
                // The overshoot is kept, even across several loops: at length 300, position 650
                // becomes 50.
                while (Channel.m_Position >= float(Sound.m_LengthMs))
                    Channel.m_Position -= float(Sound.m_LengthMs);
            }
            else
            {
                Channel.m_Playing = false;
            }
        }
    }
}

MixerSound RecordingMixer::CreateSampleSound(const void* pData, unsigned int NumBytes, bool Looping)
{
    m_Calls.push_back(Describe("CreateSampleSound %g %g", NumBytes, Looping));
    const unsigned char* pBytes = static_cast<const unsigned char*>(pData);
    // The size test comes before memcmp and covers the header reads below, which reach byte 43.
    // Failing here uses up no handle.
    if (!pBytes || NumBytes < 44 || memcmp(pBytes, "RIFF", 4) != 0)
        return 0;
    SSound Sound;
    Sound.m_Looping = Looping;
    Sound.m_NumBytes = NumBytes;
    // Fixed offsets, with no walk over chunks: the format chunk must be the plain 16-byte one,
    // with the data chunk right after it.
    unsigned int BytesPerSecond = ReadLittleEndian(pBytes + 28);
    unsigned int DataBytes = ReadLittleEndian(pBytes + 40);
    // A file cut short counts only the bytes present.
    if (DataBytes > NumBytes - 44)
        DataBytes = NumBytes - 44;
    // Widened because the product can pass 32 bits. 44100 bytes at 88200 per second give 500 ms; a
    // zero rate gives length 0 instead of a division by zero.
    Sound.m_LengthMs = BytesPerSecond ? unsigned((unsigned long long)DataBytes * 1000 / BytesPerSecond) : 0;
    MixerSound Handle = m_NextHandle++;
    m_Sounds[Handle] = Sound;
    return Handle;
}

MixerSound RecordingMixer::CreateStreamSound(const char* pPath, unsigned int FileOffset, unsigned int Length, bool Looping)
{
    m_Calls.push_back(std::string("CreateStreamSound ") + (pPath ? pPath : "(null)") + Describe(" %g %g %g", FileOffset, Length, Looping));
    if (!pPath || Length == 0)
        return 0;
    SSound Sound;
    Sound.m_IsStream = true;
    Sound.m_Looping = Looping;
    Sound.m_Path = pPath;
    Sound.m_FileOffset = FileOffset;
    Sound.m_Length = Length;
    // The file is not opened, so every stream lasts one second here, whatever it holds.
    Sound.m_LengthMs = 1000;
    MixerSound Handle = m_NextHandle++;
    m_Sounds[Handle] = Sound;
    return Handle;
}

void RecordingMixer::ReleaseSound(MixerSound Sound)
{
    m_Calls.push_back(Describe("ReleaseSound %g", Sound));
    auto Found = m_Sounds.find(Sound);
    if (Found == m_Sounds.end() || Found->second.m_Released)
        return;
    Found->second.m_Released = true;
    // Channels still playing the sound end with it, paused ones included.
    for (auto& Entry : m_Channels)
        if (Entry.second.m_Sound == Sound)
            Entry.second.m_Playing = false;
}

unsigned int RecordingMixer::GetSoundLength(MixerSound Sound)
{
    auto Found = m_Sounds.find(Sound);
    return Found == m_Sounds.end() || Found->second.m_Released ? 0 : Found->second.m_LengthMs;
}

MixerChannel RecordingMixer::PlaySound(MixerSound Sound, bool Paused)
{
    m_Calls.push_back(Describe("PlaySound %g %g", Sound, Paused));
    auto Found = m_Sounds.find(Sound);
    if (Found == m_Sounds.end() || Found->second.m_Released)
        return 0;
    SChannel Channel;
    Channel.m_Sound = Sound;
    Channel.m_Paused = Paused;
    MixerChannel Handle = m_NextHandle++;
    m_Channels[Handle] = Channel;
    return Handle;
}

// Paused channels count too, since pausing leaves m_Playing set.
int RecordingMixer::GetChannelsPlaying()
{
    int Count = 0;
    for (const auto& Entry : m_Channels)
        if (Entry.second.m_Playing)
            ++Count;
    return Count;
}

RecordingMixer::SChannel* RecordingMixer::FindChannel(MixerChannel Channel)
{
    auto Found = m_Channels.find(Channel);
    return Found == m_Channels.end() || !Found->second.m_Playing ? nullptr : &Found->second;
}

void RecordingMixer::SetChannelPaused(MixerChannel Channel, bool Paused)
{
    m_Calls.push_back(Describe("SetChannelPaused %g %g", Channel, Paused));
    if (SChannel* pChannel = FindChannel(Channel))
    {
        pChannel->m_Paused = Paused;
        // Counts resumes and repeated settings as well as pauses.
        ++pChannel->m_PauseCalls;
    }
}

bool RecordingMixer::GetChannelPaused(MixerChannel Channel)
{
    SChannel* pChannel = FindChannel(Channel);
    return pChannel && pChannel->m_Paused;
}

bool RecordingMixer::IsChannelPlaying(MixerChannel Channel)
{
    return FindChannel(Channel) != nullptr;
}

void RecordingMixer::StopChannel(MixerChannel Channel)
{
    m_Calls.push_back(Describe("StopChannel %g", Channel));
    if (SChannel* pChannel = FindChannel(Channel))
    {
        pChannel->m_Playing = false;
        pChannel->m_Paused = false;
    }
}

void RecordingMixer::SetChannelVolume(MixerChannel Channel, float Volume)
{
    m_Calls.push_back(Describe("SetChannelVolume %g %g", Channel, Volume));
    if (SChannel* pChannel = FindChannel(Channel))
        pChannel->m_Volume = Volume;
}

void RecordingMixer::SetChannelPan(MixerChannel Channel, float Pan)
{
    m_Calls.push_back(Describe("SetChannelPan %g %g", Channel, Pan));
    if (SChannel* pChannel = FindChannel(Channel))
    {
        pChannel->m_Pan = Pan;
        // Tells a pan explicitly set to 0 from the untouched default.
        ++pChannel->m_PanCalls;
    }
}

void RecordingMixer::SetChannelGroup(MixerChannel Channel, MixerGroup Group)
{
    m_Calls.push_back(Describe("SetChannelGroup %g %g", Channel, Group));
    if (SChannel* pChannel = FindChannel(Channel))
        pChannel->m_Group = Group;
}

// Whole milliseconds, rounded down: 16.67 reads as 16. An ended channel reads 0, though its stored
// position remains.
unsigned int RecordingMixer::GetChannelPosition(MixerChannel Channel)
{
    SChannel* pChannel = FindChannel(Channel);
    return pChannel ? unsigned(pChannel->m_Position) : 0;
}

MixerGroup RecordingMixer::CreateChannelGroup(const char* pName)
{
    m_GroupName = pName ? pName : "";
    m_Group = m_NextHandle++;
    m_Calls.push_back("CreateChannelGroup " + m_GroupName);
    return m_Group;
}

void RecordingMixer::ReleaseChannelGroup(MixerGroup Group)
{
    m_Calls.push_back(Describe("ReleaseChannelGroup %g", Group));
}

MixerDSP RecordingMixer::CreateReverbDSP()
{
    m_DSP = m_NextHandle++;
    m_Calls.push_back("CreateReverbDSP");
    return m_DSP;
}

void RecordingMixer::AddGroupDSP(MixerGroup Group, MixerDSP DSP)
{
    m_Calls.push_back(Describe("AddGroupDSP %g %g", Group, DSP));
    // Only the reverb created last is tracked.
    if (DSP == m_DSP)
        m_DSPGroup = Group;
}

void RecordingMixer::SetDSPParameter(MixerDSP DSP, int Index, float Value)
{
    m_Calls.push_back(Describe("SetDSPParameter %g %g %g", DSP, Index, Value));
    // Keeps the write inside the array; other calls are logged only.
    if (DSP == m_DSP && Index >= 0 && Index < ERP_Count)
        m_DSPParameters[Index] = Value;
}

void RecordingMixer::ReleaseDSP(MixerDSP DSP)
{
    m_Calls.push_back(Describe("ReleaseDSP %g", DSP));
}

int RecordingMixer::NumLiveSounds() const
{
    int Count = 0;
    for (const auto& Entry : m_Sounds)
        if (!Entry.second.m_Released)
            ++Count;
    return Count;
}

// Compares whole entries, so numbers must be spelled as Describe prints them: "SetChannelVolume 3
// 1", not "SetChannelVolume 3 1.0".
bool RecordingMixer::Called(const std::string& Call) const
{
    for (const std::string& Entry : m_Calls)
        if (Entry == Call)
            return true;
    return false;
}
