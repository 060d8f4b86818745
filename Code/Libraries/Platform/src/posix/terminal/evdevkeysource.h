// evdevkeysource -- key state read straight from the Linux input devices (/dev/input/event*).
//
// The kernel keeps the current up/down bitmap of every key of a device, which is exactly a polled
// keyboard. It sees keys typed into any window and, over ssh, the keys of the wrong machine, and it
// needs read access to the devices (root or the input group), so it is used only when asked for.
// Keys map by their place on a US layout.
#pragma once

#include "platformkeys.h"

class EvdevKeySource : public IKeyStateSource
{
public:
    static constexpr unsigned kMaxDevices = 8;

    EvdevKeySource();
    ~EvdevKeySource() override;

    // that device, or every keyboard in /dev/input when null; false when none can be read
    bool Open(const char* pDevice);
    // closes every device; all keys up
    void Close();
    bool IsOpen() const { return m_DeviceCount > 0; }

    void Poll() override;                                  // reads the key bitmaps of all devices
    bool IsKeyDown(unsigned VirtualKey) const override;    // held on any device at the last Poll
    void ReadKeys(SKeySnapshot& Keys) const override;     // every key at once

    // a Linux key code (below 128) to a virtual-key code, 0 when none
    static unsigned MapLinuxKeyCode(unsigned Code);

private:
    EvdevKeySource(const EvdevKeySource&) = delete;
    EvdevKeySource& operator=(const EvdevKeySource&) = delete;

    bool AddDevice(const char* pPath);

    int      m_Fds[kMaxDevices];
    unsigned m_DeviceCount = 0;
    bool     m_Down[256];
};
