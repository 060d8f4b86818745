// x11display -- the X display the terminal's window lives on, reached through libX11 loaded at run
// time, answering the X11 key state's questions (keymap, keysyms, focus).
//
// libX11 is opened with dlopen, so the game needs no X library where there is no X. The terminal's
// window is WINDOWID when the terminal sets it, else the window that is active when the game starts
// (the terminal the command was typed into). The window has the focus when the display's focus
// window (or, with the focus following the pointer, the top window under the pointer) is that
// window, one of its ancestors or one of its descendants. Errors of the display (a window gone) are
// ignored rather than ending the program.
//
// Use it only on a local X display: over ssh the display is the client's, and a Wayland terminal's
// keys never reach X at all.
#pragma once

#include "x11keystate.h"

class X11Display : public IX11Keymap
{
public:
    // null when libX11 or the display cannot be had; Window 0: the active window
    static X11Display* Open(const char* pDisplayName, unsigned long Window);

    ~X11Display() override;

    bool     QueryKeys(unsigned char Keys[kKeymapBytes]) override;
    unsigned KeysymToKeycode(unsigned long Keysym) override;
    bool     HasFocus() override;
    // the terminal's window, 0 when none was found
    unsigned long GetWindow() const { return m_Window; }

private:
    struct SFunctions;

    X11Display() {}
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    unsigned long FindActiveWindow();
    unsigned long ReadFocus();
    unsigned long GetParent(unsigned long Window);
    bool          IsAncestorOrSelf(unsigned long Ancestor, unsigned long Window);

    void*         m_pLibrary = nullptr;
    void*         m_pDisplay = nullptr;
    SFunctions*   m_pCalls = nullptr;
    unsigned long m_Root = 0;
    unsigned long m_Window = 0;
    unsigned long m_LastFocus = 0;      // the focus window the cached answer is for
    bool          m_LastAnswer = false;
};
