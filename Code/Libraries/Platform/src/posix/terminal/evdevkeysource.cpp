// evdevkeysource -- key state read straight from the Linux input devices (/dev/input/event*).
#include "evdevkeysource.h"

#include "keyinputmap.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Open fills a list of descriptors, keeping devices that pass AddDevice's keyboard test. Each Poll
// then rebuilds one table of held virtual keys from the kernel's bitmaps, merging all devices, and
// the queries answer from that table without touching a device. Nothing changes between Polls, so
// a key pressed and released between two of them is not seen.
static const unsigned kKeyBitmapBytes = (KEY_MAX + 8) / 8;

static bool TestBit(const unsigned char* pBits, unsigned Bit)
{
    // Bits count from the low end of each byte: code 30 (KEY_A) is bit 6 of byte 3.
    return (pBits[Bit / 8] >> (Bit % 8)) & 1;
}

// Virtual-key codes of the Linux key codes 0 to 127, by the key's place on a US layout.
static const unsigned char kLinuxKeyMap[128] = {
    0, 27, '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 189, 187, 8, 9,                 //   0
    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', 219, 221, 13, 162, 'A', 'S',           //  16
    'D', 'F', 'G', 'H', 'J', 'K', 'L', 186, 222, 192, 160, 220, 'Z', 'X', 'C', 'V',          //  32
    'B', 'N', 'M', 188, 190, 191, 161, 106, 164, 32, 20, 112, 113, 114, 115, 116,            //  48
    117, 118, 119, 120, 121, 144, 145, 103, 104, 105, 109, 100, 101, 102, 107, 97,           //  64
    98, 99, 96, 110, 0, 0, 0, 122, 123, 0, 0, 0, 0, 0, 0, 0,                                 //  80
    13, 163, 111, 44, 165, 0, 36, 38, 33, 37, 39, 35, 40, 34, 45, 46,                        //  96
    0, 0, 0, 0, 0, 0, 0, 19, 0, 0, 0, 0, 0, 91, 92, 93,                                      // 112
};

unsigned EvdevKeySource::MapLinuxKeyCode(unsigned Code)
{
    return Code < 128 ? kLinuxKeyMap[Code] : 0;
}

EvdevKeySource::EvdevKeySource()
{
    std::memset(m_Down, 0, sizeof(m_Down));
}

EvdevKeySource::~EvdevKeySource()
{
    Close();
}

bool EvdevKeySource::AddDevice(const char* pPath)
{
    if (m_DeviceCount >= kMaxDevices)
        return false;
    // Non-blocking mode is what lets the draining read in Poll end once the queue is empty.
    const int Fd = open(pPath, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0)
        return false;
    // a keyboard has at least the letters, Space and Enter; this skips mice, buttons and lid switches
    unsigned char Bits[kKeyBitmapBytes];
    std::memset(Bits, 0, sizeof(Bits));
    if (ioctl(Fd, EVIOCGBIT(EV_KEY, sizeof(Bits)), Bits) < 0 || !TestBit(Bits, KEY_A) || !TestBit(Bits, KEY_Z) ||
        !TestBit(Bits, KEY_SPACE) || !TestBit(Bits, KEY_ENTER))
    {
        close(Fd);
        return false;
    }
    m_Fds[m_DeviceCount++] = Fd;
    return true;
}

bool EvdevKeySource::Open(const char* pDevice)
{
    // Closing first releases earlier descriptors, so Open can be called again to rescan.
    Close();
    if (pDevice)
        return AddDevice(pDevice);
    for (unsigned Number = 0; Number < 64 && m_DeviceCount < kMaxDevices; ++Number)
    {
        char Path[32];
        snprintf(Path, sizeof(Path), "/dev/input/event%u", Number);
        AddDevice(Path);
    }
    return m_DeviceCount > 0;
}

void EvdevKeySource::Close()
{
    for (unsigned Index = 0; Index < m_DeviceCount; ++Index)
        close(m_Fds[Index]);
    m_DeviceCount = 0;
    std::memset(m_Down, 0, sizeof(m_Down));
}

void EvdevKeySource::Poll()
{
    // Starting from all up means a release needs no handling: its bit is simply missing this time.
    std::memset(m_Down, 0, sizeof(m_Down));
    unsigned Index = 0;
    while (Index < m_DeviceCount)
    {
        const int Fd = m_Fds[Index];
        // the event queue is not needed, only kept from filling up
        input_event Events[64];
        while (read(Fd, Events, sizeof(Events)) > 0)
        {
        }
        unsigned char Bits[kKeyBitmapBytes];
        std::memset(Bits, 0, sizeof(Bits));
        if (ioctl(Fd, EVIOCGKEY(sizeof(Bits)), Bits) < 0)
        {
            // unplugged: drop the device
            close(Fd);
            // The last descriptor fills the gap and Index stays put, so the moved device is still
            // read in this Poll. With three devices, losing index 0 puts the third there and
            // leaves two.
            m_Fds[Index] = m_Fds[--m_DeviceCount];
            continue;
        }
        for (unsigned Code = 0; Code < 128; ++Code)
        {
            // Entries are only ever set, so keys sharing a code combine: Enter (28) and keypad
            // Enter (96) both hold 13 down. Unmapped codes are skipped, keeping entry 0 up.
            if (TestBit(Bits, Code) && kLinuxKeyMap[Code])
                m_Down[kLinuxKeyMap[Code]] = true;
        }
        ++Index;
    }
    // The table yields only sided modifiers; the general ones are derived after the loop so that
    // either side on any device counts.
    m_Down[EVK_Shift] = m_Down[EVK_LeftShift] || m_Down[EVK_RightShift];
    m_Down[EVK_Control] = m_Down[EVK_LeftControl] || m_Down[EVK_RightControl];
    m_Down[EVK_Alt] = m_Down[EVK_LeftAlt] || m_Down[EVK_RightAlt];
}

bool EvdevKeySource::IsKeyDown(unsigned VirtualKey) const
{
    return VirtualKey < 256 && m_Down[VirtualKey];
}

void EvdevKeySource::ReadKeys(SKeySnapshot& Keys) const
{
    ReadEachKey(*this, Keys);
}
