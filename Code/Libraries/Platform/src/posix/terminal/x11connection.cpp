// x11connection -- one connection to the X display, through libX11 loaded at run time.
#include "x11connection.h"

#include <dlfcn.h>

namespace
{

// The few Xlib types used here, as the X protocol defines them: resources are 32-bit ids carried
// in unsigned longs, and the display and error event are used only through pointers.
typedef unsigned long XId;
typedef int (*XErrorHandlerFunction)(void* pDisplay, void* pErrorEvent);
typedef int (*XIOErrorHandlerFunction)(void* pDisplay);

const XId kNone = 0;
const XId kPointerRoot = 1;
const XId kAnyPropertyType = 0;
const XId kAtomWindow = 33;   // the predefined atom WINDOW
const int kMaxAncestors = 64;

// A display error (a window that went away between two calls) is ignored: the call fails and
// the focus simply reads as not ours, where Xlib's own handler would end the program.
int IgnoreError(void*, void*)
{
    return 0;
}

// Where a lost connection goes: the caller's jump point on this thread. Xlib's own handler would
// end the program, and returning from this one makes Xlib end it.
thread_local jmp_buf* t_pOnLoss = nullptr;

int LeaveLostConnection(void*)
{
    if (t_pOnLoss)
        longjmp(*t_pOnLoss, 1);
    return 0;
}

} // namespace

struct X11Connection::SFunctions
{
    void* (*m_OpenDisplay)(const char* pName);
    int (*m_CloseDisplay)(void* pDisplay);
    int (*m_QueryKeymap)(void* pDisplay, char Keys[32]);
    unsigned char (*m_KeysymToKeycode)(void* pDisplay, XId Keysym);
    int (*m_GetInputFocus)(void* pDisplay, XId* pFocus, int* pRevertTo);
    int (*m_QueryTree)(void* pDisplay, XId Window, XId* pRoot, XId* pParent, XId** ppChildren, unsigned* pCount);
    int (*m_QueryPointer)(void* pDisplay, XId Window, XId* pRoot, XId* pChild, int* pRootX, int* pRootY, int* pX,
                          int* pY, unsigned* pMask);
    int (*m_Free)(void* pData);
    XId (*m_InternAtom)(void* pDisplay, const char* pName, int OnlyIfExists);
    int (*m_GetWindowProperty)(void* pDisplay, XId Window, XId Property, long Offset, long Length, int Delete,
                               XId Type, XId* pActualType, int* pActualFormat, unsigned long* pCount,
                               unsigned long* pBytesAfter, unsigned char** ppData);
    XId (*m_DefaultRootWindow)(void* pDisplay);
    XErrorHandlerFunction (*m_SetErrorHandler)(XErrorHandlerFunction Handler);
    XIOErrorHandlerFunction (*m_SetIOErrorHandler)(XIOErrorHandlerFunction Handler);
};

// Finds one function of the library; false when it is missing.
template <typename TFunction>
static bool Find(void* pLibrary, const char* pName, TFunction* pFunction)
{
    *pFunction = reinterpret_cast<TFunction>(dlsym(pLibrary, pName));
    return *pFunction != nullptr;
}

void X11Connection::JumpOnLoss(jmp_buf* pJump)
{
    t_pOnLoss = pJump;
}

X11Connection* X11Connection::Open(const char* pDisplayName, unsigned long Window)
{
    void* pLibrary = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!pLibrary)
        return nullptr;
    SFunctions* pCalls = new SFunctions;
    const bool Found = Find(pLibrary, "XOpenDisplay", &pCalls->m_OpenDisplay) &&
                       Find(pLibrary, "XCloseDisplay", &pCalls->m_CloseDisplay) &&
                       Find(pLibrary, "XQueryKeymap", &pCalls->m_QueryKeymap) &&
                       Find(pLibrary, "XKeysymToKeycode", &pCalls->m_KeysymToKeycode) &&
                       Find(pLibrary, "XGetInputFocus", &pCalls->m_GetInputFocus) &&
                       Find(pLibrary, "XQueryTree", &pCalls->m_QueryTree) &&
                       Find(pLibrary, "XQueryPointer", &pCalls->m_QueryPointer) &&
                       Find(pLibrary, "XFree", &pCalls->m_Free) &&
                       Find(pLibrary, "XInternAtom", &pCalls->m_InternAtom) &&
                       Find(pLibrary, "XGetWindowProperty", &pCalls->m_GetWindowProperty) &&
                       Find(pLibrary, "XDefaultRootWindow", &pCalls->m_DefaultRootWindow) &&
                       Find(pLibrary, "XSetErrorHandler", &pCalls->m_SetErrorHandler) &&
                       Find(pLibrary, "XSetIOErrorHandler", &pCalls->m_SetIOErrorHandler);
    if (Found)
        pCalls->m_SetIOErrorHandler(LeaveLostConnection);
    void* pDisplay = Found ? pCalls->m_OpenDisplay(pDisplayName) : nullptr;
    if (!pDisplay)
    {
        delete pCalls;
        dlclose(pLibrary);
        return nullptr;
    }
    pCalls->m_SetErrorHandler(IgnoreError);

    X11Connection* pResult = new X11Connection;
    pResult->m_pLibrary = pLibrary;
    pResult->m_pDisplay = pDisplay;
    pResult->m_pCalls = pCalls;
    pResult->m_Root = pCalls->m_DefaultRootWindow(pDisplay);
    pResult->m_Window = Window ? Window : pResult->FindActiveWindow();
    return pResult;
}

X11Connection::~X11Connection()
{
    m_pCalls->m_CloseDisplay(m_pDisplay);
    delete m_pCalls;
    dlclose(m_pLibrary);
}

bool X11Connection::QueryKeys(unsigned char Keys[IX11Keymap::kKeymapBytes])
{
    return m_pCalls->m_QueryKeymap(m_pDisplay, reinterpret_cast<char*>(Keys)) != 0;
}

unsigned X11Connection::KeysymToKeycode(unsigned long Keysym)
{
    return m_pCalls->m_KeysymToKeycode(m_pDisplay, Keysym);
}

// The window with the focus: the display's focus window, or the top window under the pointer when
// the focus follows the pointer.
unsigned long X11Connection::ReadFocus()
{
    XId Focus = kNone;
    int RevertTo = 0;
    m_pCalls->m_GetInputFocus(m_pDisplay, &Focus, &RevertTo);
    if (Focus != kPointerRoot)
        return Focus;
    XId PointerRoot = kNone, Child = kNone;
    int RootX = 0, RootY = 0, X = 0, Y = 0;
    unsigned Mask = 0;
    if (!m_pCalls->m_QueryPointer(m_pDisplay, m_Root, &PointerRoot, &Child, &RootX, &RootY, &X, &Y, &Mask))
        return kNone;
    return Child;
}

bool X11Connection::HasFocus()
{
    if (!m_Window)
        return true;   // no window known (asked for by the setting): trust the caller
    const XId Focus = ReadFocus();
    if (Focus == m_LastFocus && Focus != kNone)
        return m_LastAnswer;
    m_LastFocus = Focus;
    m_LastAnswer = Focus != kNone && Focus != m_Root &&
                   (IsAncestorOrSelf(Focus, m_Window) || IsAncestorOrSelf(m_Window, Focus));
    return m_LastAnswer;
}

unsigned long X11Connection::GetParent(unsigned long Window)
{
    XId Root = kNone, Parent = kNone;
    XId* pChildren = nullptr;
    unsigned Count = 0;
    if (!m_pCalls->m_QueryTree(m_pDisplay, Window, &Root, &Parent, &pChildren, &Count))
        return kNone;
    if (pChildren)
        m_pCalls->m_Free(pChildren);
    return Parent;
}

// True when Ancestor is Window or lies above it (the root itself is never counted).
bool X11Connection::IsAncestorOrSelf(unsigned long Ancestor, unsigned long Window)
{
    for (int Depth = 0; Depth < kMaxAncestors && Window != kNone && Window != m_Root; ++Depth)
    {
        if (Window == Ancestor)
            return true;
        Window = GetParent(Window);
    }
    return false;
}

// The active window as the window manager names it, else the focus window: the terminal the
// command was just typed into.
unsigned long X11Connection::FindActiveWindow()
{
    const XId Active = m_pCalls->m_InternAtom(m_pDisplay, "_NET_ACTIVE_WINDOW", 1);
    if (Active != kNone)
    {
        XId Type = kNone;
        int Format = 0;
        unsigned long Count = 0, After = 0;
        unsigned char* pData = nullptr;
        XId Window = kNone;
        if (m_pCalls->m_GetWindowProperty(m_pDisplay, m_Root, Active, 0, 1, 0, kAnyPropertyType, &Type, &Format,
                                          &Count, &After, &pData) == 0 &&
            pData)
        {
            if (Type == kAtomWindow && Format == 32 && Count == 1)
                Window = *reinterpret_cast<XId*>(pData);   // format 32 data come as longs
            m_pCalls->m_Free(pData);
        }
        if (Window != kNone)
            return Window;
    }
    const XId Focus = ReadFocus();
    return Focus == m_Root ? kNone : Focus;
}
