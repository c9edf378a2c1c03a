#pragma once
/// Messages, the per-thread queues that carry them, and timers.

#include <os2/geometry.h>
#include <os2/semaphores.h>

#include <optional>
#include <string>
#include <string_view>

/// A number or a pointer.
using MPARAM = std::uintptr_t;
using MRESULT = std::uintptr_t;
using HMQ = LHANDLE;

/// A window procedure. It runs on the thread that created the window; an exception that it throws reaches whoever
/// sent or dispatched the message.
using PFNWP = MRESULT (*)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// These pack and unpack results as well as parameters.
constexpr MPARAM MPFROM2SHORT(LONG low, LONG high)
{
    return static_cast<USHORT>(low) | static_cast<ULONG>(static_cast<USHORT>(high)) << 16;
}
constexpr MPARAM MPFROMSHORT(LONG value)
{
    return static_cast<USHORT>(value);
}
constexpr MPARAM MPFROMLONG(LONG value)
{
    return static_cast<ULONG>(value);
}
inline MPARAM MPFROMP(const void* pointer)
{
    return reinterpret_cast<MPARAM>(pointer);
}
constexpr USHORT SHORT1FROMMP(MPARAM mp)
{
    return static_cast<USHORT>(mp);
}
constexpr USHORT SHORT2FROMMP(MPARAM mp)
{
    return static_cast<USHORT>(mp >> 16);
}
constexpr LONG LONGFROMMP(MPARAM mp)
{
    return static_cast<LONG>(mp);
}
constexpr HWND HWNDFROMMP(MPARAM mp)
{
    return static_cast<HWND>(mp);
}
/// The position in a mouse message; it is negative left of and below a window that has captured the mouse.
constexpr POINTL POINTFROMMP(MPARAM mp)
{
    return {static_cast<SHORT>(SHORT1FROMMP(mp)), static_cast<SHORT>(SHORT2FROMMP(mp))};
}
template <class T>
T* pointerFrom(MPARAM mp)
{
    return reinterpret_cast<T*>(mp);
}

constexpr ULONG WM_NULL = 0x0000;
constexpr ULONG WM_CREATE = 0x0001;            ///< mp1 control data, mp2 CREATESTRUCT; TRUE makes the creation fail
constexpr ULONG WM_DESTROY = 0x0002;           ///< the children still exist
constexpr ULONG WM_SIZE = 0x0007;              ///< mp1 old (cx, cy), mp2 new (cx, cy)
constexpr ULONG WM_ADJUSTWINDOWPOS = 0x0008;   ///< mp1 the SWP about to be applied, which may be changed
constexpr ULONG WM_SETWINDOWPARAMS = 0x000A;   ///< mp1 WNDPARAMS
constexpr ULONG WM_QUERYWINDOWPARAMS = 0x000B; ///< mp1 WNDPARAMS
constexpr ULONG WM_HITTEST = 0x000C;           ///< to a CS_HITTEST window when it is shown; answers HT_*
constexpr ULONG WM_SETFOCUS = 0x000F;          ///< mp1 the other window, mp2 TRUE when gaining
constexpr ULONG WM_COMMAND = 0x0020;           ///< mp1 command id, mp2 CMDSRC_*
constexpr ULONG WM_SYSCOMMAND = 0x0021;        ///< mp1 SC_*, mp2 CMDSRC_*
constexpr ULONG WM_HELP = 0x0022;              ///< mp1 id of the button or menu item, mp2 CMDSRC_*
constexpr ULONG WM_PAINT = 0x0023;
constexpr ULONG WM_TIMER = 0x0024; ///< mp1 timer id
constexpr ULONG WM_CLOSE = 0x0029;
constexpr ULONG WM_QUIT = 0x002A;
constexpr ULONG WM_SYSCOLORCHANGE = 0x002B;
constexpr ULONG WM_PRESPARAMCHANGED = 0x002F; ///< mp1 PP_*; also to the descendants that inherit it
constexpr ULONG WM_CONTROL = 0x0030;          ///< mp1 (control id, notification code), mp2 as the code says
constexpr ULONG WM_VSCROLL = 0x0031;          ///< mp1 scroll bar id, mp2 (slider position, SB_* command)
constexpr ULONG WM_HSCROLL = 0x0032;
constexpr ULONG WM_MENUEND = 0x0035;        ///< mp1 menu id, mp2 menu window
constexpr ULONG WM_DRAWITEM = 0x0036;       ///< mp1 control id, mp2 OWNERITEM; answers TRUE when drawn
constexpr ULONG WM_CONTROLPOINTER = 0x0038; ///< mp1 control id, mp2 proposed pointer; answers the pointer to show
constexpr ULONG WM_QUERYDLGCODE = 0x003A;   ///< answers DLGC_*
constexpr ULONG WM_INITDLG = 0x003B;        ///< mp1 first focus window, mp2 creation data; TRUE: focus was set
constexpr ULONG WM_UPDATEFRAME = 0x0042;    ///< to a frame whose menu has come or gone
constexpr ULONG WM_TRACKFRAME = 0x0044;     ///< mp1 TF_MOVE: the user moves the frame
constexpr ULONG WM_MINMAXFRAME = 0x0046;    ///< mp1 SWP with SWP_MINIMIZE, SWP_MAXIMIZE or SWP_RESTORE
constexpr ULONG WM_SETICON = 0x0047;        ///< mp1 pointer handle
constexpr ULONG WM_QUERYICON = 0x0048;
constexpr ULONG WM_WINDOWPOSCHANGED = 0x0055; ///< mp1 two SWP: the new position with what changed, and the old one
constexpr ULONG WM_USER = 0x1000;

constexpr USHORT CMDSRC_OTHER = 0;
constexpr USHORT CMDSRC_PUSHBUTTON = 1;
constexpr USHORT CMDSRC_MENU = 2;
constexpr USHORT CMDSRC_ACCELERATOR = 3;

// The commands of WM_VSCROLL and WM_HSCROLL. The mouse wheel sends line commands to a window that paints itself.
constexpr USHORT SB_LINEUP = 1;
constexpr USHORT SB_LINEDOWN = 2;
constexpr USHORT SB_LINELEFT = 1;
constexpr USHORT SB_LINERIGHT = 2;
constexpr USHORT SB_PAGEUP = 3;
constexpr USHORT SB_PAGEDOWN = 4;
constexpr USHORT SB_SLIDERTRACK = 5;
constexpr USHORT SB_SLIDERPOSITION = 6;

struct QMSG {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
};

/// Gives the calling thread the queue that it needs to create windows; fails when it has one. A queue has no limit.
HMQ WinCreateMsgQueue(HAB hab);
/// Also destroys the windows that the thread has left. The end of a thread does the same, without any messages.
BOOL WinDestroyMsgQueue(HMQ hmq);
/// Stands for the calling thread's queue.
constexpr HMQ HMQ_CURRENT = 1;

/// Waits for the calling thread's next message: posted ones and input in order, then WM_PAINT, then WM_TIMER.
/// Returns FALSE for WM_QUIT, and for a thread without a queue.
BOOL WinGetMsg(QMSG* message);

/// The one option of WinPeekMsg, which always takes the message out of the queue.
constexpr ULONG PM_REMOVE = 1;
/// Returns FALSE at once when there is no message, and without PM_REMOVE.
BOOL WinPeekMsg(QMSG* message, ULONG options);

MRESULT WinDispatchMsg(const QMSG* message);

/// Calls the window's procedure on the window's thread and waits, serving what others send meanwhile. Gives 0 when
/// the window is gone.
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0);
/// Never blocks; fails only when the window is gone. NULLHANDLE posts to the calling thread's queue.
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0);
BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0);

/// DosWaitEventSem that serves what other threads send to the caller's windows. Posted messages stay in the queue.
APIRET WinWaitEventSem(HEV event, ULONG milliseconds);

/// Starts or restarts a timer of the window and returns its id; 0 on failure. It ends with the window.
ULONG WinStartTimer(HWND hwnd, ULONG id, ULONG milliseconds);
BOOL WinStopTimer(HWND hwnd, ULONG id);

/// When the session ends every queue gets WM_QUIT, except those that have asked to be left out.
BOOL WinCancelShutdown(HMQ hmq, BOOL cancel);

/// The code page in which the queue's windows show the texts that they get from now on.
BOOL WinSetCp(HMQ hmq, ULONG codePage);
ULONG WinQueryCp(HMQ hmq);
/// What the target lacks becomes '?'. The source may also be UTF-8 (os2::Utf8CodePage), where a malformed sequence
/// becomes '?' too. Gives nothing when either code page is unknown.
std::optional<std::string> WinCpTranslateString(ULONG sourceCodePage, std::string_view text, ULONG targetCodePage);
