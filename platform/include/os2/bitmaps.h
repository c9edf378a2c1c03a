#pragma once
/// Bitmaps. To draw into one, set it into a presentation space on a memory device context.

#include <os2/graphics.h>

#include <string_view>
#include <vector>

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
/// Loads a bitmap resource; NULLHANDLE when there is none.
HBITMAP GpiLoadBitmap(HMODULE module, ULONG id);

/// Four columns: off, on, and both again pressed. Three rows, from the top: check box, radio button, and the check box
/// whose "on" is indeterminate.
constexpr ULONG SBMP_CHECKBOXES = 10;
/// A copy, which the caller deletes.
HBITMAP WinGetSysBitmap(ULONG index);

BOOL GpiDeleteBitmap(HBITMAP bitmap);
BOOL GpiQueryBitmapParameters(HBITMAP bitmap, BITMAPINFOHEADER* header);
/// Makes a bitmap, or with NULLHANDLE none, what a memory space draws into.
BOOL GpiSetBitmap(HPS space, HBITMAP bitmap);

/// Copies a rectangle, stretched to fill the target's.
BOOL GpiBitBlt(HPS target, const RECTL& to, HPS source, const RECTL& from, LONG operation);
/// The same from a bitmap. A monochrome one gives the target's colour for 1 and its background colour for 0.
BOOL GpiWCBitBlt(HPS target, const RECTL& to, HBITMAP source, const RECTL& from, LONG operation);

constexpr ULONG DBM_NORMAL = 0x00; ///< in its own size, at the target's bottom left corner
constexpr ULONG DBM_STRETCH = 0x04;
/// Copies a part of a bitmap, or with null all of it.
BOOL WinDrawBitmap(HPS target, HBITMAP source, const RECTL* from, const RECTL& to, ULONG flags);

/// Reads a scan line, counted from the bottom, as one 0xRRGGBB for each pixel.
BOOL GpiQueryBitmapBits(HPS space, LONG line, std::vector<LONG>* pixels);
