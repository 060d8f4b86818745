// x11connection -- one connection to the X display the terminal's window lives on, reached through
// libX11 loaded at run time, answering the key state's questions with calls that wait for the
// server.
//
// libX11 is opened with dlopen, so the game needs no X library where there is no X. The terminal's
// window is WINDOWID when the terminal sets it, else the window that is active when the game starts
// (the terminal the command was typed into). The window has the focus when the display's focus
// window (or, with the focus following the pointer, the top window under the pointer) is that
// window, one of its ancestors or one of its descendants. Errors of the display (a window gone) are
// ignored rather than ending the program. A connection that breaks (the server died) jumps to the
// point the calling thread named with JumpOnLoss, where Xlib would end the program; the connection
// is unusable after that and is left as it is.
//
// Every call may wait for the server for ever (a server that is stopped, or never answers), so the
// connection is used from a thread of its own only: see x11display.h.
#pragma once

#include "x11keystate.h"

#include <csetjmp>

class X11Connection
{
public:
    // Null when libX11 or the display cannot be had; Window 0: the active window.
    static X11Connection* Open(const char* pDisplayName, unsigned long Window);
    // Where this thread goes when its connection breaks; null: nowhere.
    static void JumpOnLoss(jmp_buf* pJump);

    ~X11Connection();

    bool          QueryKeys(unsigned char Keys[IX11Keymap::kKeymapBytes]);   // the keys down now
    unsigned      KeysymToKeycode(unsigned long Keysym);   // the key that gives the keysym, 0: none
    bool          HasFocus();                              // the terminal's window has the focus
    unsigned long GetWindow() const { return m_Window; }   // the terminal's window, 0: none found

private:
    struct SFunctions;

    X11Connection() {}
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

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
