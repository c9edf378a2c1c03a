#pragma once
/// Presentation spaces, lines and boxes; see also fonts.h, bitmaps.h, regions.h, pointers.h and printing.h.
///
/// Coordinates are pixels from the bottom left corner, at any screen scale. A point is a pixel, so lines and boxes
/// include their ends; a RECTL excludes its right and top edges. A space is used by one thread at a time.

#include <os2/colors.h>
#include <os2/geometry.h>

using HDC = LHANDLE;
using HPS = LHANDLE;

/// A number with 16 bits on either side of the point.
using FIXED = LONG;
constexpr FIXED FixedOne = 0x10000;

/// A space for drawing on a window at any time. What is drawn on HWND_DESKTOP lies over all windows of the screen until
/// the space is released.
HPS WinGetPS(HWND window);
BOOL WinReleasePS(HPS space);
/// A space clipped to what has to be painted, which is given in `update` (may be null) and becomes valid.
HPS WinBeginPaint(HWND window, RECTL* update);
BOOL WinEndPaint(HPS space);

HDC WinOpenWindowDC(HWND window);
/// Spaces on the context stay usable until they are destroyed.
BOOL DevCloseDC(HDC context);
/// A space that keeps its fonts and attributes until it is destroyed.
HPS GpiCreatePS(HDC context);
BOOL GpiDestroyPS(HPS space);
/// The whole area of the window, bitmap or page.
BOOL GpiQueryPageViewport(HPS space, RECTL* area);

constexpr LONG CAPS_HORIZONTAL_FONT_RES = 39; ///< pixels to the inch, the same on every device
constexpr LONG CAPS_VERTICAL_FONT_RES = 40;

/// A capability of the screen; 0 for one that it does not have.
LONG DevQueryCaps(LONG index);

constexpr LONG LINETYPE_DEFAULT = 0;
constexpr LONG LINETYPE_DOT = 1;

constexpr LONG PATSYM_DEFAULT = 0;
constexpr LONG PATSYM_HALFTONE = 17;

BOOL GpiSetColor(HPS space, LONG color);
LONG GpiQueryColor(HPS space);
BOOL GpiSetBackColor(HPS space, LONG color);
BOOL GpiSetLineType(HPS space, LONG type);
/// The pattern that GpiBox fills with.
BOOL GpiSetPattern(HPS space, LONG pattern);

/// Lifts the clipping.
BOOL GpiResetClip(HPS space);
BOOL GpiIntersectClipRectangle(HPS space, const RECTL& rectangle);

constexpr LONG DRO_FILL = 1;
constexpr LONG DRO_OUTLINE = 2;
constexpr LONG DRO_OUTLINEFILL = 3;

BOOL GpiMove(HPS space, POINTL position);
BOOL GpiQueryCurrentPosition(HPS space, POINTL* position);
/// Draws from the current position, which moves to the end.
BOOL GpiLine(HPS space, POINTL end);
/// Draws a box between the current position and a corner. `rounding` is the diameter of the corners' circle, so that
/// of a square's side makes it a circle.
BOOL GpiBox(HPS space, LONG control, POINTL corner, LONG rounding = 0);
BOOL WinFillRect(HPS space, const RECTL& rectangle, LONG color);

/// The 0xRRGGBB of a pixel of a window or bitmap; -1 when there is none.
LONG GpiQueryPel(HPS space, POINTL position);
