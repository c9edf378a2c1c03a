/*
 * Draws frames, boxes and dots with the current colour and position of the caller's presentation
 * space. Outlines stay inside their rectangle, while filled boxes include its right and top edges.
 * Most of the work goes through drawOutline and gpihPaintBox, which leave their own colour and
 * position behind; gpihDotAt puts both back.
 */
#include "rtl/helpers/window/gpih.h"

#include <algorithm>

namespace {

void drawOutline(HPS hps, const RECTL& rectangle, LONG leftTopColor, LONG rightBottomColor)
{
    // The right and top edges lie outside the rectangle, so its last pixels are one before them: 0
    // to 10 is drawn as 0 to 9.
    const LONG right = rectangle.xRight - 1;
    const LONG top = rectangle.yTop - 1;
    GpiSetColor(hps, leftTopColor);
    GpiMove(hps, {rectangle.xLeft, rectangle.yBottom});
    GpiLine(hps, {rectangle.xLeft, top});
    GpiLine(hps, {right, top});
    GpiSetColor(hps, rightBottomColor);
    GpiLine(hps, {right, rectangle.yBottom});
    GpiLine(hps, {rectangle.xLeft, rectangle.yBottom});
}

} // namespace

void gpihFrame3D(HPS hps, const RECTL* rectangle, USHORT width, LONG leftTopColor, LONG rightBottomColor)
{
    for (LONG round = 0; round < width; ++round)
        drawOutline(hps, rectangle->inset(round, round), leftTopColor, rightBottomColor);
}

void gpihPaintBox(HPS hps, LONG control, const RECTL* rectangle, LONG color)
{
    GpiSetColor(hps, color);
    GpiMove(hps, {rectangle->xLeft, rectangle->yBottom});
    GpiBox(hps, control, {rectangle->xRight, rectangle->yTop});
}

void gpihDotAt(HPS hps, LONG x, LONG y, ULONG width, LONG color)
{
    const LONG oldColor = GpiQueryColor(hps);
    POINTL oldPosition{};
    GpiQueryCurrentPosition(hps, &oldPosition);

    // The box includes both ends, so a width of 5 covers x - 2 to x + 2, which is 5 pixels. A
    // width of 4 gives the same square.
    const LONG half = LONG(width / 2);
    const RECTL square{x - half, y - half, x + half, y + half};
    gpihPaintBox(hps, DRO_FILL, &square, color);

    GpiSetColor(hps, oldColor);
    GpiMove(hps, oldPosition);
}

void gpihOutlineRect(HPS hps, const RECTL* rectangle)
{
    const LONG color = GpiQueryColor(hps);
    drawOutline(hps, *rectangle, color, color);
}

void gpihScaleRGB(BYTE* rgb, BYTE multiplier, BYTE divisor)
{
    // Multiplying first keeps the precision: 200 * 3 / 2 is 300 and becomes 255, and 100 * 1 / 3
    // is 33.
    if (divisor != 0)
        std::transform(rgb, rgb + 3, rgb, [=](BYTE part) { return std::min(part * multiplier / divisor, UINT8_MAX); });
}

LONG gpihGetScreenCap(LONG index)
{
    return DevQueryCaps(index);
}
