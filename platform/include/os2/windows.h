#pragma once
/// Windows: their classes, relations, positions, texts and attributes. Any thread may call these for any window.

#include <os2/input.h>
#include <os2/messages.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

constexpr HWND HWND_DESKTOP = 1;
/// The parent of windows that only receive messages.
constexpr HWND HWND_OBJECT = 2;
// Places in the z-order, besides "behind this sibling".
constexpr HWND HWND_TOP = 3;
constexpr HWND HWND_BOTTOM = 4;

constexpr PCSZ WC_FRAME = "#1";
constexpr PCSZ WC_COMBOBOX = "#2";
constexpr PCSZ WC_BUTTON = "#3";
constexpr PCSZ WC_MENU = "#4";
constexpr PCSZ WC_STATIC = "#5";
constexpr PCSZ WC_ENTRYFIELD = "#6";
constexpr PCSZ WC_LISTBOX = "#7";
constexpr PCSZ WC_SCROLLBAR = "#8";
constexpr PCSZ WC_MLE = "#10";
constexpr PCSZ WC_SPINBUTTON = "#32";
constexpr PCSZ WC_CONTAINER = "#37";
constexpr PCSZ WC_SLIDER = "#38";
constexpr PCSZ WC_NOTEBOOK = "#40";
constexpr PCSZ WC_CIRCULARSLIDER = "#65";
/// Each queue has one object window of this class, by which it can be found.
constexpr PCSZ WC_QUEUE = "#32767";

// The low 16 bits of a style belong to the class. Windows always clip each other, and a window is always painted
// anew when its size changes, whatever the styles say.
constexpr ULONG WS_VISIBLE = 0x80000000;
constexpr ULONG WS_DISABLED = 0x40000000;
constexpr ULONG WS_CLIPCHILDREN = 0x20000000;
constexpr ULONG WS_CLIPSIBLINGS = 0x10000000;
constexpr ULONG WS_PARENTCLIP = 0x08000000;
constexpr ULONG WS_SYNCPAINT = 0x02000000;
constexpr ULONG WS_MINIMIZED = 0x01000000;
constexpr ULONG WS_MAXIMIZED = 0x00800000;
constexpr ULONG WS_TABSTOP = 0x00020000;
/// Begins a group of dialog items, within which the arrow keys move.
constexpr ULONG WS_GROUP = 0x00010000;

constexpr ULONG CS_SIZEREDRAW = 0x00000004;
constexpr ULONG CS_HITTEST = 0x00000008;
constexpr ULONG CS_FRAME = 0x00000020;
constexpr ULONG CS_CLIPSIBLINGS = WS_CLIPSIBLINGS;
constexpr ULONG CS_PARENTCLIP = WS_PARENTCLIP;
constexpr ULONG CS_SYNCPAINT = WS_SYNCPAINT;

// Answers to WM_HITTEST.
constexpr MRESULT HT_TRANSPARENT = MPFROMLONG(-1);

// Classes and creation

/// A class belongs to the process. Its windows paint themselves and have `windowWords` bytes of their own, at least
/// as many as a pointer needs.
BOOL WinRegisterClass(PCSZ className, PFNWP procedure, ULONG classStyle, ULONG windowWords);

/// The CS_ bits of a class; 0 when there is no such class.
ULONG WinQueryClassStyle(PCSZ className);

/// The head of a block of presentation parameters. The entries follow without gaps, each a PARAM and its value.
struct PRESPARAMS {
    /// The bytes in all entries.
    ULONG cb;
};

struct PARAM {
    ULONG id;
    /// The bytes in the value.
    ULONG cb;
};

struct CREATESTRUCT {
    PVOID pCtlData;
    ULONG id;
    HWND hwndInsertBehind;
    HWND hwndOwner;
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    ULONG flStyle;
    PCSZ pszText;
    PCSZ pszClass;
    HWND hwndParent;
};

/// The calling thread needs a queue.
HWND WinCreateWindow(HWND parent, PCSZ className, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy, HWND owner,
                     HWND insertBehind, ULONG id, const void* controlData = nullptr,
                     const PRESPARAMS* presParams = nullptr);
/// Also destroys its descendants and the top-level windows of the same thread that it owns.
BOOL WinDestroyWindow(HWND hwnd);
BOOL WinIsWindow(HWND hwnd);

/// Passes keys, mouse buttons and WM_HELP on to the owner, turns WM_CLOSE into WM_QUIT, and WM_WINDOWPOSCHANGED into
/// WM_SIZE.
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
/// Returns the previous procedure; null when there is no such window.
PFNWP WinSubclassWindow(HWND hwnd, PFNWP procedure);

std::string WinQueryClassName(HWND hwnd);
HAB WinQueryAnchorBlock(HWND hwnd);
BOOL WinQueryWindowProcess(HWND hwnd, PID* process, TID* thread);

// Window words: byte offsets from 0, and the system's own below that.

constexpr LONG QWL_USER = 0;
constexpr LONG QWS_ID = -1;
constexpr LONG QWL_STYLE = -2;
constexpr LONG QWL_HMQ = -4;

PVOID WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL WinSetWindowPtr(HWND hwnd, LONG index, const void* pointer);
ULONG WinQueryWindowULong(HWND hwnd, LONG index);
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG value);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);
BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT value);
/// Changes the bits of `mask` in a 32-bit word.
BOOL WinSetWindowBits(HWND hwnd, LONG index, ULONG bits, ULONG mask);

namespace os2 {

/// The record that a window keeps in its word 0; null when there is none.
template <class T>
T* windowData(HWND hwnd)
{
    return static_cast<T*>(WinQueryWindowPtr(hwnd, QWL_USER));
}

/// The children in z-order from the top, which for a dialog is the order of its template.
std::vector<HWND> childWindows(HWND parent);

} // namespace os2

// Relations

constexpr LONG QW_OWNER = 4;
constexpr LONG QW_PARENT = 5;

HWND WinQueryWindow(HWND hwnd, LONG relation);
/// The first child with this id.
HWND WinWindowFromID(HWND parent, ULONG id);
/// The window goes to the top of its new siblings.
BOOL WinSetParent(HWND hwnd, HWND parent);

// Positions. A top-level window's rectangle is what lies inside the border and title bar that the host draws.

constexpr ULONG SWP_SIZE = 0x0001;
constexpr ULONG SWP_MOVE = 0x0002;
constexpr ULONG SWP_ZORDER = 0x0004;
constexpr ULONG SWP_SHOW = 0x0008;
constexpr ULONG SWP_HIDE = 0x0010;
constexpr ULONG SWP_ACTIVATE = 0x0080;
constexpr ULONG SWP_MINIMIZE = 0x0400;
constexpr ULONG SWP_MAXIMIZE = 0x0800;
constexpr ULONG SWP_RESTORE = 0x1000;

/// Programs store this in their profiles.
struct SWP {
    ULONG fl;
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    HWND hwndInsertBehind;
    HWND hwnd;
    ULONG ulReserved1;
    ULONG ulReserved2;
};
static_assert(sizeof(SWP) == 36);

BOOL WinSetWindowPos(HWND hwnd, HWND insertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG flags);
BOOL WinSetMultWindowPos(std::span<const SWP> positions);
BOOL WinQueryWindowPos(HWND hwnd, SWP* position);
/// From (0, 0) to the window's size.
BOOL WinQueryWindowRect(HWND hwnd, RECTL* rectangle);
BOOL WinMapWindowPoints(HWND from, HWND to, POINTL* points, ULONG count = 1);
BOOL WinMapWindowRect(HWND from, HWND to, RECTL* rectangle);

BOOL WinShowWindow(HWND hwnd, BOOL show);
/// Whether the window and all its ancestors have WS_VISIBLE.
BOOL WinIsWindowVisible(HWND hwnd);
/// Visible, and not part of a minimised frame.
BOOL WinIsWindowShowing(HWND hwnd);
BOOL WinEnableWindow(HWND hwnd, BOOL enable);
BOOL WinIsWindowEnabled(HWND hwnd);

// Texts

constexpr ULONG WPM_TEXT = 0x0001;
constexpr ULONG WPM_CTLDATA = 0x0002;
constexpr ULONG WPM_CCHTEXT = 0x0008;

struct WNDPARAMS {
    ULONG fsStatus;
    /// The length of the text; for a query with WPM_TEXT, the size of the buffer on entry.
    ULONG cchText;
    PSZ pszText;
    ULONG cbCtlData;
    PVOID pCtlData;
};

/// Null is the empty text.
BOOL WinSetWindowText(HWND hwnd, PCSZ text);
BOOL WinSetWindowText(HWND hwnd, const std::string& text);
std::string WinQueryWindowText(HWND hwnd);

// Painting: a window gets WM_PAINT when it is visible and some of it is invalid. See graphics.h for the drawing.

/// Null is the whole window.
BOOL WinInvalidateRect(HWND hwnd, const RECTL* rectangle, BOOL withChildren);
BOOL WinValidateRect(HWND hwnd, const RECTL* rectangle);
/// FALSE when all of the window is valid.
BOOL WinQueryUpdateRect(HWND hwnd, RECTL* rectangle);
/// Sends the WM_PAINT that is due to the window and its descendants now.
BOOL WinUpdateWindow(HWND hwnd);
/// While this is off, the display keeps what the window showed.
BOOL WinEnableWindowUpdate(HWND hwnd, BOOL enable);
/// Moves what is drawn within the rectangle (null: the window) right and up, and invalidates what that uncovers.
BOOL WinScrollWindow(HWND hwnd, LONG dx, LONG dy, const RECTL* rectangle);

// Presentation parameters. A colour is a LONG 0xRRGGBB, a font a text such as "9.WarpSans Bold" with its NUL.

constexpr ULONG PP_FOREGROUNDCOLOR = 1;
constexpr ULONG PP_BACKGROUNDCOLOR = 3;
constexpr ULONG PP_FONTNAMESIZE = 15;

constexpr ULONG QPF_NOINHERIT = 0x0001;

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG size, const void* value);
/// Copies at most `size` bytes and returns their number: 0 when neither the window nor an ancestor has the parameter.
ULONG WinQueryPresParam(HWND hwnd, ULONG id, ULONG size, void* value, ULONG options);

// System values

constexpr LONG SV_CXSIZEBORDER = 4;
constexpr LONG SV_CXSCREEN = 20;
constexpr LONG SV_CYSCREEN = 21;
constexpr LONG SV_CXVSCROLL = 22;
constexpr LONG SV_CYHSCROLL = 23;
constexpr LONG SV_CXICON = 38;
constexpr LONG SV_CYICON = 39;

/// 0 for an unknown value.
LONG WinQuerySysValue(LONG value);

namespace os2 {

/// False when nobody can see the windows, so that the layer answers them itself.
bool hasDisplay();

} // namespace os2

constexpr ULONG WA_WARNING = 0;

/// Sounds the display's bell.
BOOL WinAlarm(ULONG kind);
