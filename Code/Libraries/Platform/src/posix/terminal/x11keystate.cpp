// x11keystate -- the real key state of the keyboard from an X display, while the terminal's window
// has the focus.
#include "x11keystate.h"

#include <cstring>

namespace
{

// A keysym and the key code it gives. Keysyms are the X protocol's numbers for key meanings.
struct SKeysymKey
{
    unsigned long m_Keysym;
    unsigned char m_VirtualKey;
};

const SKeysymKey kNamedKeys[] = {
    {0xFF08, EVK_Backspace}, {0xFF09, EVK_Tab}, {0xFF0D, EVK_Enter}, {0xFF8D, EVK_Enter}, {0xFF1B, EVK_Escape},
    {0x0020, EVK_Space}, {0xFF55, EVK_PageUp}, {0xFF56, EVK_PageDown}, {0xFF57, EVK_End}, {0xFF50, EVK_Home},
    {0xFF51, EVK_Left}, {0xFF52, EVK_Up}, {0xFF53, EVK_Right}, {0xFF54, EVK_Down}, {0xFF63, EVK_Insert},
    {0xFFFF, EVK_Delete}, {0xFFE1, EVK_LeftShift}, {0xFFE2, EVK_RightShift}, {0xFFE3, EVK_LeftControl},
    {0xFFE4, EVK_RightControl}, {0xFFE9, EVK_LeftAlt}, {0xFFEA, EVK_RightAlt}, {0xFE03, EVK_RightAlt},
};

const unsigned long kKeysymLowerA = 0x61;   // a to z are 0x61 to 0x7A
const unsigned long kKeysymDigit0 = 0x30;   // 0 to 9 are 0x30 to 0x39
const unsigned long kKeysymF1 = 0xFFBE;     // F1 to F12 follow one another

// The generic modifier codes and their two sides.
const unsigned char kModifierSides[][3] = {
    {EVK_Shift, EVK_LeftShift, EVK_RightShift},
    {EVK_Control, EVK_LeftControl, EVK_RightControl},
    {EVK_Alt, EVK_LeftAlt, EVK_RightAlt},
};

} // namespace

X11KeyState::X11KeyState(IX11Keymap* pKeymap)
    : m_pKeymap(pKeymap)
{
    std::memset(m_KeycodeToKey, 0, sizeof(m_KeycodeToKey));
    std::memset(m_Down, 0, sizeof(m_Down));
    std::memset(m_DownBefore, 0, sizeof(m_DownBefore));
    std::memset(m_Tapped, 0, sizeof(m_Tapped));
    std::memset(m_Presses, 0, sizeof(m_Presses));

    auto Map = [this](unsigned long Keysym, unsigned VirtualKey) {
        const unsigned Keycode = m_pKeymap->KeysymToKeycode(Keysym);
        if (Keycode == 0 || Keycode > 255 || m_KeycodeToKey[Keycode])
            return;   // no key gives it, or the key already has an earlier meaning
        m_KeycodeToKey[Keycode] = (unsigned char)VirtualKey;
        ++m_MappedKeys;
    };
    for (unsigned Letter = 0; Letter < 26; ++Letter)
        Map(kKeysymLowerA + Letter, EVK_A + Letter);
    for (unsigned Digit = 0; Digit < 10; ++Digit)
        Map(kKeysymDigit0 + Digit, EVK_0 + Digit);
    for (unsigned Function = 0; Function < 12; ++Function)
        Map(kKeysymF1 + Function, EVK_F1 + Function);
    for (const SKeysymKey& Key : kNamedKeys)
        Map(Key.m_Keysym, Key.m_VirtualKey);
}

X11KeyState::~X11KeyState()
{
    delete m_pKeymap;
}

void X11KeyState::Poll()
{
    std::memcpy(m_DownBefore, m_Down, sizeof(m_Down));
    unsigned char Keys[IX11Keymap::kKeymapBytes] = {};
    m_Focused = m_pKeymap->HasFocus();
    // Asked whatever the focus, so that a display that stopped answering is noticed at once.
    if (!m_pKeymap->QueryKeys(Keys))
    {
        m_Readable = false;
        std::memset(Keys, 0, sizeof(Keys));
    }

    bool Down[kNumVirtualKeys] = {};
    if (m_Focused)
        for (unsigned Keycode = 0; Keycode < 256; ++Keycode)
            if (m_KeycodeToKey[Keycode] && ((Keys[Keycode / 8] >> (Keycode % 8)) & 1))
                Down[m_KeycodeToKey[Keycode]] = true;
    for (const unsigned char* pSides : kModifierSides)
        Down[pSides[0]] = Down[pSides[1]] || Down[pSides[2]];

    for (unsigned Key = 0; Key < kNumVirtualKeys; ++Key)
    {
        if (Down[Key] || m_Tapped[Key])
            SetDown(Key, Down[Key]);
        else
            m_Down[Key] = false;
        m_Tapped[Key] = false;
    }
}

// A rise since the last poll counts a press; a noted tap the keymap never showed counts one too.
void X11KeyState::SetDown(unsigned VirtualKey, bool Down)
{
    if (!m_Down[VirtualKey])
        ++m_Presses[VirtualKey];
    m_Down[VirtualKey] = Down;
}

bool X11KeyState::IsDown(unsigned VirtualKey) const
{
    return VirtualKey < kNumVirtualKeys && m_Down[VirtualKey];
}

uint32_t X11KeyState::GetPressCount(unsigned VirtualKey) const
{
    return VirtualKey < kNumVirtualKeys ? m_Presses[VirtualKey] : 0;
}

void X11KeyState::NotePress(unsigned VirtualKey)
{
    // a byte for a key seen down at either of the last two polls is its press or its autorepeat,
    // already in the keymap; only a key the keymap never saw was tapped between two polls
    if (VirtualKey >= kNumVirtualKeys || !m_Focused || m_Down[VirtualKey] || m_DownBefore[VirtualKey])
        return;
    m_Tapped[VirtualKey] = true;
}
