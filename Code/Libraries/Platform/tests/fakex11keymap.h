// fakex11keymap -- a display for the X11 key state's tests: its keyboard mapping, pressed
// keycodes and focus are the test's to set, on a made-up layout.
#pragma once

#include "x11keystate.h"

#include <cstring>
#include <map>

// A display whose keyboard mapping, pressed keycodes and focus the test sets.
class FakeKeymap : public IX11Keymap
{
public:
    struct SShared
    {
        std::map<unsigned long, unsigned> m_Keycodes;   // keysym to keycode
        bool m_Down[256] = {};
        bool m_Focused = true;
        bool m_Readable = true;
    };

    explicit FakeKeymap(SShared* pShared) : m_pShared(pShared) {}

    bool QueryKeys(unsigned char Keys[kKeymapBytes]) override
    {
        std::memset(Keys, 0, kKeymapBytes);
        for (unsigned Code = 0; Code < 256; ++Code)
            if (m_pShared->m_Down[Code])
                Keys[Code / 8] |= (unsigned char)(1u << (Code % 8));
        return m_pShared->m_Readable;
    }
    unsigned KeysymToKeycode(unsigned long Keysym) override
    {
        const auto Found = m_pShared->m_Keycodes.find(Keysym);
        return Found == m_pShared->m_Keycodes.end() ? 0 : Found->second;
    }
    bool HasFocus() override { return m_pShared->m_Focused; }

private:
    SShared* m_pShared;
};

// Keysyms and the keycodes of a made-up layout: not the usual numbers, so nothing is assumed.
const unsigned long kKeysymW = 0x77, kKeysymQ = 0x71, kKeysymSpace = 0x20, kKeysymEscape = 0xFF1B;
const unsigned long kKeysymControlL = 0xFFE3, kKeysymUp = 0xFF52, kKeysymKeypadEnter = 0xFF8D;
const unsigned kCodeW = 40, kCodeQ = 200, kCodeSpace = 9, kCodeEscape = 66, kCodeControl = 130, kCodeUp = 17;

// The made-up layout above on a fake display.
inline void SetMadeUpLayout(FakeKeymap::SShared* pDisplay)
{
    pDisplay->m_Keycodes = {{kKeysymW, kCodeW}, {kKeysymQ, kCodeQ}, {kKeysymSpace, kCodeSpace},
                            {kKeysymEscape, kCodeEscape}, {kKeysymControlL, kCodeControl}, {kKeysymUp, kCodeUp}};
}
