#pragma once
/// Drawing helpers for the library's own controls. They work on the caller's presentation spaces.

#include <os2/bitmaps.h>
#include <os2/fonts.h>
#include <os2/pointers.h>

// Frames and boxes

/// Draws `width` nested frames inside the rectangle.
void gpihFrame3D(HPS hps, const RECTL* rectangle, USHORT width, LONG leftTopColor, LONG rightBottomColor);
/// Draws a box with DRO_* that includes the rectangle's top right corner.
void gpihPaintBox(HPS hps, LONG control, const RECTL* rectangle, LONG color);
/// Fills a square around a point; the colour and the current position stay.
void gpihDotAt(HPS hps, LONG x, LONG y, ULONG width, LONG color);
/// Draws the outermost pixels of the rectangle in the current colour.
void gpihOutlineRect(HPS hps, const RECTL* rectangle);
/// Multiplies three colour bytes by a fraction, up to 255. A divisor of 0 changes nothing.
void gpihScaleRGB(BYTE* rgb, BYTE multiplier, BYTE divisor);
/// A CAPS_* value of the screen.
LONG gpihGetScreenCap(LONG index);

// Fonts and text

/// Draws a text of any length with CHS_* options. Returns the result of its last piece, 0 for no text.
LONG gpihDrawLongText(HPS hps, const POINTL* start, const RECTL* clip, ULONG options, LONG count, PCSZ text);
/// Splits a name such as "9.WarpSans"; `face` points into it. Without a period, the results are left alone.
BOOL gpihParseFontSpec(PCSZ spec, ULONG* size, PCSZ* face);
BOOL gpihSetFontPointSize(HPS hps, LONG points);
/// The distance between lines of the current font, whatever the text.
LONG gpihLineHeight(HPS hps, PCSZ text);
/// Creates a logical font for a family or face name and FATTR_SEL_* flags, and returns its local id. `metrics`, which
/// may be null, is filled when the system has such a font. An outline font still needs gpihSetFontPointSize.
LONG gpihMatchFont(HPS hps, LONG points, BOOL family, PCSZ name, ULONG selection, FONTMETRICS* metrics);
/// The same for a window's font, or else `defaultSpec`; 0 when neither is the name of a font.
LONG gpihMatchWindowFont(HWND hwnd, BOOL inherit, HPS hps, PCSZ defaultSpec, FONTMETRICS* metrics, LONG* size);
/// The lowest local id that is not in use; -1 on an error.
LONG gpihNextFreeLcid(HPS hps);

// Bitmaps

/// The errors of gpihReadBitmapFile.
constexpr LONG GPIH_NO_FILE = -1;
constexpr LONG GPIH_NO_MEMORY = -2;
constexpr LONG GPIH_CANNOT_READ = -3;
constexpr LONG GPIH_NOT_A_BITMAP = -4;
constexpr LONG GPIH_BAD_BITMAP = -5;

/// The space has the size of whatever bitmap is set into it.
BOOL gpihOpenMemoryPS(HAB hab, const SIZEL* size, HDC* hdc, HPS* hps);
HBITMAP gpihNewBitmap(HPS hps, ULONG cx, ULONG cy);
HBITMAP gpihBitmapFromPS(HAB hab, HPS source, const RECTL* rectangle);
/// A copy in which every other pixel has the colour.
HBITMAP gpihHalftoneBitmap(HAB hab, HBITMAP source, LONG color);
/// Loads a .BMP file. `error` may be null.
HBITMAP gpihReadBitmapFile(HPS hps, PCSZ file, LONG* error);
/// Stretches the whole bitmap over the target, or over as much of its middle as keeps the proportions.
BOOL gpihFitBitmap(HPS hps, HBITMAP bitmap, const RECTL* ignored, const RECTL* target, BOOL proportional);
/// Draws an icon into the square of this size at the origin; `color` is for its inverted parts.
BOOL gpihDrawPointer(HPS hps, HPOINTER pointer, LONG color, LONG size);
