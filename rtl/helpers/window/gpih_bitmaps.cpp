/*
 * Creates bitmaps from sizes, screen contents, other bitmaps and files, and draws bitmaps and
 * icons at a new size. New pictures are drawn by gpih::drawNewBitmap in a temporary memory space,
 * which hands over the handle only if the drawing succeeds. The caller owns each bitmap returned.
 * Sizes of existing bitmaps come from areaOf, whose empty answer stands for failure.
 */
#include "rtl/helpers/window/gpih.h"
#include "rtl/helpers/window/gpih_memory.h"

#include <os2/bytes.h>
#include <os2/files.h>

#include <new>
#include <utility>

namespace {

/// Empty when there is no such bitmap.
RECTL areaOf(HBITMAP bitmap)
{
    BITMAPINFOHEADER header{};
    GpiQueryBitmapParameters(bitmap, &header);
    return {0, 0, header.cx, header.cy};
}

LONG readBitmap(PCSZ file, HBITMAP& bitmap)
try {
    constexpr std::size_t BitsOffsetPosition = 10;
    constexpr std::size_t HeaderPosition = 14;

    std::string content;
    // Asking for the path first tells a missing file from one that cannot be read.
    if (FILESTATUS status; DosQueryPathInfo(file, &status) != NO_ERROR)
        return GPIH_NO_FILE;
    if (os2::readFile(file, content) != NO_ERROR)
        return GPIH_CANNOT_READ;
    if (!content.starts_with("BM"))
        return GPIH_NOT_A_BITMAP;

    os2::ByteReader reader(content);
    const std::uint64_t bitsOffset = reader.seek(BitsOffsetPosition).read<ULONG>();
    // Reading the four bytes at 10 has left the reader at 14, where the bitmap header begins. An
    // offset of 54 therefore gives 40 bytes of header, and what remains is the bits.
    const auto information = reader.bytes(bitsOffset - HeaderPosition);
    bitmap = GpiCreateBitmapFromBits(information, reader.bytes(reader.remaining()));
    return bitmap ? 0 : GPIH_BAD_BITMAP;
} catch (const std::bad_alloc&) {
    return GPIH_NO_MEMORY;
}

/// The largest rectangle of these proportions in the middle of the target.
RECTL fitted(const RECTL& shape, const RECTL& target)
{
    // The product is formed in 64 bits because two lengths multiplied may not fit a LONG. The
    // shape must not be empty, or this divides by zero.
    const auto scaled = [](std::int64_t length, LONG multiplier, LONG divisor) {
        return length * multiplier / divisor;
    };
    const auto width =
        LONG(std::min<std::int64_t>(target.width(), scaled(target.height(), shape.width(), shape.height())));
    const auto height =
        LONG(std::min<std::int64_t>(target.height(), scaled(target.width(), shape.height(), shape.width())));
    // A shape of 200 by 100 in a target of 100 by 100 becomes 100 by 50, and is moved up by (100 -
    // 50) / 2 = 25.
    return RECTL{0, 0, width, height}.moved(target.xLeft + (target.width() - width) / 2,
                                            target.yBottom + (target.height() - height) / 2);
}

} // namespace

BOOL gpihOpenMemoryPS(HAB, const SIZEL*, HDC* hdc, HPS* hps)
{
    *hdc = DevOpenMemoryDC();
    *hps = GpiCreatePS(*hdc);
    if (*hps)
        return TRUE;
    // After a failure both handles are null and the caller has nothing to release.
    DevCloseDC(std::exchange(*hdc, NULLHANDLE));
    return FALSE;
}

HBITMAP gpihNewBitmap(HPS, ULONG cx, ULONG cy)
{
    return GpiCreateBitmap(LONG(cx), LONG(cy));
}

HBITMAP gpihBitmapFromPS(HAB, HPS source, const RECTL* rectangle)
{
    return gpih::drawNewBitmap({rectangle->width(), rectangle->height()}, [&](HPS hps, const RECTL& area) {
        return GpiBitBlt(hps, area, source, *rectangle, ROP_SRCCOPY);
    });
}

HBITMAP gpihHalftoneBitmap(HAB, HBITMAP source, LONG color)
{
    const RECTL whole = areaOf(source);
    return gpih::drawNewBitmap({whole.width(), whole.height()}, [&](HPS hps, const RECTL& area) {
        // The copy has to come first, as it would overwrite the pattern. The pattern then colours
        // only its set pixels and lets the copied ones show between them. It needs no reset, since
        // the space is a temporary one.
        const BOOL copied = GpiWCBitBlt(hps, area, source, whole, ROP_SRCCOPY);
        GpiSetPattern(hps, PATSYM_HALFTONE);
        gpihPaintBox(hps, DRO_FILL, &area, color);
        return copied;
    });
}

HBITMAP gpihReadBitmapFile(HPS, PCSZ file, LONG* error)
{
    HBITMAP bitmap = NULLHANDLE;
    const LONG result = readBitmap(file, bitmap);
    if (error)
        *error = result;
    return bitmap;
}

BOOL gpihFitBitmap(HPS hps, HBITMAP bitmap, const RECTL*, const RECTL* target, BOOL proportional)
{
    const RECTL whole = areaOf(bitmap);
    // The test for an empty area also protects the divisions in fitted.
    return !whole.empty() &&
           GpiWCBitBlt(hps, proportional ? fitted(whole, *target) : *target, bitmap, whole, ROP_SRCCOPY);
}

BOOL gpihDrawPointer(HPS hps, HPOINTER pointer, LONG color, LONG size)
{
    POINTERINFO info;
    if (!WinQueryPointerInfo(pointer, &info))
        return FALSE;
    const RECTL square{0, 0, size, size};
    const RECTL masks = areaOf(info.hbmPointer);
    // The pointer bitmap holds two masks, one above the other. Of a bitmap of 32 by 64, the rows 0
    // to 32 are used for the AND step and the rows 32 to 64 for the XOR step.
    const RECTL andMask{0, 0, masks.width(), masks.height() / 2};

    // For a bitmap with one bit per pixel, set bits take the foreground colour and the others the
    // background colour. With AND, white keeps the target and black clears the place for the icon.
    GpiSetColor(hps, CLR_WHITE);
    GpiSetBackColor(hps, CLR_BLACK);
    GpiWCBitBlt(hps, square, info.hbmPointer, andMask, ROP_SRCAND);
    // OR puts the colours into the cleared place, so it must follow the AND step.
    GpiWCBitBlt(hps, square, info.hbmColor, areaOf(info.hbmColor), ROP_SRCPAINT);
    GpiSetColor(hps, color);
    // The background is still black, which XOR leaves unchanged, so only the set bits of the upper
    // mask are inverted with the colour.
    return GpiWCBitBlt(hps, square, info.hbmPointer, andMask.moved(0, andMask.height()), ROP_SRCINVERT);
}
