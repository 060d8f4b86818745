// terminalassertbox -- a failed check's question asked in a box over the picture while the game's
// screen is up, answered with A, R, I, or the arrow keys and Enter.
#include "terminal_local.h"
#include "platformmessagebox.h"
#include "terminalmessagebox.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <unistd.h>

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
static const int kBoxDrawTimeoutMs = 2000;

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
static MessageBoxHandler s_PreviousMessageBox = nullptr;

//----------------------------------------------------------------------------------
// Asking
//----------------------------------------------------------------------------------
// Waits for the terminal to take the box entirely: an unseen question cannot be answered.
static void ShowNow(const SCharInfo* pCells, int Columns, int Rows)
{
    ByteBuffer& Pending = *g_Terminal.m_pPending;
    NoteScreenChanges();
    WriteWaiting(g_Terminal.m_OutputFd, Pending.GetData(), Pending.GetSize(), kBoxDrawTimeoutMs);
    Pending.Clear();
    g_Terminal.m_pPresenter->Present(pCells, Columns, Rows, &Pending);
    WriteWaiting(g_Terminal.m_OutputFd, Pending.GetData(), Pending.GetSize(), kBoxDrawTimeoutMs);
    Pending.Clear();
}

// The box is drawn over the last presented picture, or over as much of it as a small terminal
// shows, so that the question is always visible.
static void GetBoxPictureSize(int* pColumns, int* pRows)
{
    int TerminalColumns, TerminalRows;
    ReadTerminalSize(&TerminalColumns, &TerminalRows);
    const SCoord Picture = g_Terminal.m_pConsole->GetScreenSize();
    *pColumns = Picture.X < 80 ? Picture.X : 80;
    *pRows = Picture.Y < 25 ? Picture.Y : 25;
    if (TerminalColumns > 0 && TerminalColumns < *pColumns)
        *pColumns = TerminalColumns;
    if (TerminalRows > 0 && TerminalRows < *pRows)
        *pRows = TerminalRows;
}

static EMessageBoxResult AskInBox(const char* pText, const char* pCaption)
{
    if (!g_Terminal.m_Active)
        return s_PreviousMessageBox ? s_PreviousMessageBox(pText, pCaption) : PlatformDefaultAnswer();

    static SCharInfo s_BoxCells[80 * 25];
    TerminalBoxInput Input;
    int Selected = EBC_Abort;
    bool Redraw = true;
    EMessageBoxResult Result = PlatformDefaultAnswer();
    for (;;)
    {
        if (Redraw || g_Terminal.m_ResizePending || g_Terminal.m_RepaintPending)
        {
            int Columns, Rows;
            GetBoxPictureSize(&Columns, &Rows);
            g_Terminal.m_pConsole->ReadOutput(s_BoxCells, SCoord{int16_t(Columns), int16_t(Rows)});
            ComposeMessageBox(s_BoxCells, Columns, Rows, pText, pCaption, Selected);
            ShowNow(s_BoxCells, Columns, Rows);
            Redraw = false;
        }

        struct pollfd Poll = {g_Terminal.m_InputFd, POLLIN, 0};
        const int Ready = poll(&Poll, 1, 200);
        if (Ready == 0 || (Ready < 0 && errno == EINTR))
            continue;
        unsigned char Bytes[64];
        const ssize_t Count = Ready > 0 ? read(g_Terminal.m_InputFd, Bytes, sizeof(Bytes)) : -1;
        if (Count < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (Count <= 0)
            break;   // no one can answer any more
        if (g_Terminal.m_pInput)
            g_Terminal.m_pInput->OnInputRead(Bytes, unsigned(Count));

        int Picked = -1;
        for (ssize_t i = 0; i < Count && Picked < 0; ++i)
        {
            switch (Input.Feed(Bytes[i]))
            {
            case EBK_Abort: Picked = EBC_Abort; break;
            case EBK_Retry: Picked = EBC_Retry; break;
            case EBK_Ignore: Picked = EBC_Ignore; break;
            case EBK_Choose: Picked = Selected; break;
            case EBK_Previous: Selected = (Selected + EBC_Count - 1) % EBC_Count; Redraw = true; break;
            case EBK_Next: Selected = (Selected + 1) % EBC_Count; Redraw = true; break;
            case EBK_Interrupt: raise(SIGINT); break;
            case EBK_None: break;
            }
        }
        if (Picked >= 0)
        {
            // Abort is passed on as Abort; the caller goes on after it as after Retry, since no
            // debugger break is offered.
            Result = Picked == EBC_Abort ? EMBR_Abort : Picked == EBC_Retry ? EMBR_Retry : EMBR_Ignore;
            break;
        }
    }

    g_Terminal.m_pPresenter->Invalidate();
    if (g_Terminal.m_pInput)
        g_Terminal.m_pInput->OnInputTaken();
    return Result;
}

//----------------------------------------------------------------------------------
// Public to the back-end
//----------------------------------------------------------------------------------
void StartAskingInBox()
{
    s_PreviousMessageBox = SetMessageBoxHandler(AskInBox);
}

void StopAskingInBox()
{
    SetMessageBoxHandler(s_PreviousMessageBox);
}
