#pragma once
/// Icons and mouse pointers.

#include <os2/types.h>

using HBITMAP = LHANDLE;
using HPOINTER = LHANDLE;
using HPS = LHANDLE;

constexpr LONG SPTR_ARROW = 1;
constexpr LONG SPTR_WAIT = 3;
constexpr LONG SPTR_SIZEWE = 8;
constexpr LONG SPTR_SIZENS = 9;
constexpr LONG SPTR_FILE = 19;

constexpr ULONG DP_MINI = 0x04;

/// The side of an icon, and of one drawn with DP_MINI.
constexpr LONG IconSize = 32;
constexpr LONG MiniIconSize = IconSize / 2;

/// The bitmaps belong to the pointer. The mouse pointers of the system are the host's, and have none.
struct POINTERINFO {
    /// From the bottom left corner.
    LONG xHotspot;
    LONG yHotspot;
    /// Monochrome and twice the pointer's height: the XOR mask above the AND mask.
    HBITMAP hbmPointer;
    HBITMAP hbmColor;
};

/// Loads an icon resource; NULLHANDLE when there is none.
HPOINTER WinLoadPointer(HMODULE module, ULONG id);
BOOL WinDestroyPointer(HPOINTER pointer);
/// The system's pointers are shared and cannot be destroyed.
HPOINTER WinQuerySysPointer(LONG index);
BOOL WinQueryPointerInfo(HPOINTER pointer, POINTERINFO* info);

/// The wait pointer stays until another is set; any other must be set again at each WM_MOUSEMOVE.
BOOL WinSetPointer(HPOINTER pointer);
HPOINTER WinQueryPointer();
/// Hides the pointer over the program's windows, until it has been shown as often as hidden.
BOOL WinShowPointer(BOOL show);

/// Draws an icon with its bottom left corner at (x, y).
BOOL WinDrawPointer(HPS space, LONG x, LONG y, HPOINTER pointer, ULONG flags);
