#pragma once
/// Bitmaps. To draw into one, set it into a presentation space on a memory device context.

#include <os2/graphics.h>

#include <string_view>

using HBITMAP = LHANDLE;

struct BITMAPINFOHEADER {
    LONG cx;
    LONG cy;
    USHORT cBitCount;
};

/// How a source pixel is combined with the target's.
constexpr LONG ROP_SRCINVERT = 0x66;
constexpr LONG ROP_SRCAND = 0x88;
constexpr LONG ROP_SRCCOPY = 0xCC;
constexpr LONG ROP_SRCPAINT = 0xEE;

HDC DevOpenMemoryDC();

/// A black bitmap in the format of the screen, and as fine as the screen is.
HBITMAP GpiCreateBitmap(LONG cx, LONG cy);
/// A bitmap from the two parts of a .BMP file: the information header with its colour table, and the bits.
HBITMAP GpiCreateBitmapFromBits(std::string_view information, std::string_view bits);
BOOL GpiDeleteBitmap(HBITMAP bitmap);
BOOL GpiQueryBitmapParameters(HBITMAP bitmap, BITMAPINFOHEADER* header);
/// Makes a bitmap, or with NULLHANDLE none, what a memory space draws into.
BOOL GpiSetBitmap(HPS space, HBITMAP bitmap);

/// Copies a rectangle, stretched to fill the target's.
BOOL GpiBitBlt(HPS target, const RECTL& to, HPS source, const RECTL& from, LONG operation);
/// The same from a bitmap. A monochrome one gives the target's colour for 1 and its background colour for 0.
BOOL GpiWCBitBlt(HPS target, const RECTL& to, HBITMAP source, const RECTL& from, LONG operation);
