// x11keystate -- the real key state of the keyboard from an X display, while the terminal's window
// has the focus.
//
// An X server keeps the up/down state of every key (XQueryKeymap): exactly a polled keyboard, with
// presses, releases and any number of held keys, whatever the terminal sends. Keys are found by the
// keysyms the server's keyboard mapping gives them, so the layout is the user's. The state is
// global (it sees keys typed into any window), so keys read as down only while the display says
// the terminal's window has the focus. A key pressed and released between two polls is missed by
// the keymap; the terminal's byte for it still arrives, and NotePress turns it into a tap.
//
// The display is reached through IX11Keymap, so tests give a fake one.
#pragma once

#include "virtualkeys.h"

#include <cstdint>

class IX11Keymap
{
public:
    static constexpr unsigned kKeymapBytes = 32;   // one bit per X keycode, 0 to 255

    virtual ~IX11Keymap() {}
    // the bits of the keys down now; false when the display cannot answer
    virtual bool     QueryKeys(unsigned char Keys[kKeymapBytes]) = 0;
    // the keycode that gives the keysym, 0 when none
    virtual unsigned KeysymToKeycode(unsigned long Keysym) = 0;
    // the terminal's window has the keyboard focus now
    virtual bool     HasFocus() = 0;
};

class X11KeyState
{
public:
    explicit X11KeyState(IX11Keymap* pKeymap);   // takes ownership; reads the keyboard mapping once
    ~X11KeyState();

    // reads the focus and the keymap
    void     Poll();
    // down at the last Poll (up while unfocused); Shift, Control, Alt of either side
    bool     IsDown(unsigned VirtualKey) const;
    // presses seen so far: rises between polls and noted taps
    uint32_t GetPressCount(unsigned VirtualKey) const;
    // the terminal sent a press: a tap when the keymap never saw the key down
    void     NotePress(unsigned VirtualKey);
    // the focus at the last Poll
    bool     IsFocused() const { return m_Focused; }
    // false once the display stopped answering
    bool     IsReadable() const { return m_Readable; }
    // key codes that got a keycode
    unsigned GetMappedKeys() const { return m_MappedKeys; }

private:
    X11KeyState(const X11KeyState&) = delete;
    X11KeyState& operator=(const X11KeyState&) = delete;

    void SetDown(unsigned VirtualKey, bool Down);

    IX11Keymap*   m_pKeymap;
    // virtual-key code of each X keycode, 0 for none
    unsigned char m_KeycodeToKey[256];
    // at the last Poll
    bool          m_Down[kNumVirtualKeys];
    // at the Poll before
    bool          m_DownBefore[kNumVirtualKeys];
    // noted since the last Poll
    bool          m_Tapped[kNumVirtualKeys];
    uint32_t      m_Presses[kNumVirtualKeys];
    bool          m_Focused = false;
    bool          m_Readable = true;
    unsigned      m_MappedKeys = 0;
};
