/*
 * Draws lines, boxes and filled rectangles into presentation spaces and keeps the attributes they
 * use. The setters only store values in the Space; the drawing calls read them later and turn them
 * into brushes. Positions arrive with y growing upwards and are flipped inside the draw callback,
 * where the surface's height is known.
 */
#include "platform/pm/graphics/qt_forms.h"
#include "platform/pm/graphics/space.h"
#include "platform/pm/window.h"

using namespace os2::pm;

QBrush os2::pm::brushOf(LONG color, bool halftone)
{
    if (!halftone)
        return colorOf(color);
    // Unlike Qt's own patterns, a texture grows with the screen's scale.
    QImage texture(2, 2, QImage::Format_ARGB32_Premultiplied);
    // Two pixels on the diagonal get the colour and the other two stay transparent, so what lies
    // beneath shows through the gaps.
    texture.fill(Qt::transparent);
    texture.setPixelColor(0, 0, colorOf(color));
    texture.setPixelColor(1, 1, colorOf(color));
    return texture;
}

namespace {

/// The pixels from one corner to the other, with both.
QRect between(POINTL a, POINTL b, LONG height)
{
    // Corners at (2, 3) and (5, 7) give 4 by 5 pixels, in whichever order they come.
    return QRect::span(flipped(a, height), flipped(b, height));
}

QBrush lineBrush(const Space& space)
{
    return brushOf(space.color, space.lineType == LINETYPE_DOT);
}

/// Upright lines are filled as rectangles, which keeps their edges sharp at any scale.
void drawLine(QPainter& painter, QPoint from, QPoint to, const QBrush& brush)
{
    // Level lines take this way too, and a line from a point to itself fills one pixel.
    if (from.x() == to.x() || from.y() == to.y())
        return painter.fillRect(QRect::span(from, to), brush);
    // Pixel positions name corners; half a pixel more puts the pen of width 1 over the middle of
    // the pixels.
    const QPointF centre(0.5, 0.5);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(brush, 1));
    painter.drawLine(from + centre, to + centre);
}

void fillBox(QPainter& painter, const QRect& box, qreal radius, const QBrush& brush)
{
    if (radius <= 0)
        return painter.fillRect(box, brush);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawRoundedRect(box, radius, radius);
}

void outlineBox(QPainter& painter, const QRect& box, qreal radius, const QBrush& brush)
{
    if (radius <= 0) {
        // Joins each of two opposite corners to both of the others, which makes the four edges.
        for (const QPoint corner : {box.topLeft(), box.bottomRight()})
            for (const QPoint neighbour : {box.topRight(), box.bottomLeft()})
                drawLine(painter, corner, neighbour, brush);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(brush, 1));
    painter.setBrush(Qt::NoBrush);
    // The pen covers half a pixel on either side of its path. Moving the path in by 0.5 keeps the
    // line inside the box: for a width of 10 the path is 9 wide, and a radius of 4 becomes 3.5.
    painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
}

BOOL setAttribute(HPS handle, LONG Space::*attribute, LONG value)
{
    return withSpace(handle, [&](Space& space) { space.*attribute = value; });
}

LONG queryColor(HPS handle, LONG Space::*attribute)
{
    const auto space = findSpace(handle);
    // The black for a stale handle cannot be told from a colour that was really set.
    return space ? (*space).*attribute : CLR_BLACK;
}

} // namespace

BOOL GpiSetColor(HPS space, LONG color)
{
    return setAttribute(space, &Space::color, color);
}

LONG GpiQueryColor(HPS space)
{
    return queryColor(space, &Space::color);
}

BOOL GpiSetBackColor(HPS space, LONG color)
{
    return setAttribute(space, &Space::backColor, color);
}

BOOL GpiSetLineType(HPS space, LONG type)
{
    // Other types are refused, and the space keeps the one it has.
    return (type == LINETYPE_DEFAULT || type == LINETYPE_DOT) && setAttribute(space, &Space::lineType, type);
}

BOOL GpiSetPattern(HPS space, LONG pattern)
{
    return (pattern == PATSYM_DEFAULT || pattern == PATSYM_HALFTONE) && setAttribute(space, &Space::pattern, pattern);
}

BOOL GpiMove(HPS handle, POINTL position)
{
    return withSpace(handle, [&](Space& space) { space.position = position; });
}

BOOL GpiQueryCurrentPosition(HPS handle, POINTL* position)
{
    return withSpace(handle, [&](Space& space) { *position = space.position; });
}

BOOL GpiLine(HPS handle, POINTL end)
{
    return withSpace(handle, [&](Space& space) {
        // The position moves to the end before anything is drawn, so it has moved even when
        // drawing fails.
        const POINTL start = std::exchange(space.position, end);
        return space.draw([&](QPainter& painter, LONG height) {
            drawLine(painter, flipped(start, height), flipped(end, height), lineBrush(space));
        });
    });
}

BOOL GpiBox(HPS handle, LONG control, POINTL corner, LONG rounding)
{
    const auto space = findSpace(handle);
    // Unlike GpiLine, this leaves the current position alone. The fill follows the pattern and the
    // outline the line type. The outline comes second, or the fill would cover it. Rounding is the
    // full width of the corner's ellipse, so half of it is the radius.
    return space && space->draw([&](QPainter& painter, LONG height) {
        const QRect box = between(space->position, corner, height);
        if (control & DRO_FILL)
            fillBox(painter, box, rounding / 2.0, brushOf(space->color, space->pattern == PATSYM_HALFTONE));
        if (control & DRO_OUTLINE)
            outlineBox(painter, box, rounding / 2.0, lineBrush(*space));
    });
}

BOOL WinFillRect(HPS handle, const RECTL& rectangle, LONG color)
{
    const auto space = findSpace(handle);
    return space && space->draw([&](QPainter& painter, LONG height) {
        // An empty rectangle paints nothing, yet the call succeeds if there is a surface to paint
        // on.
        if (!rectangle.empty())
            painter.fillRect(flipped(rectangle, height), colorOf(color));
    });
}

LONG GpiQueryPel(HPS handle, POINTL position)
{
    const auto space = findSpace(handle);
    const QImage image = space ? space->image() : QImage();
    const SIZEL size = sizeOf(image);
    // A stale handle or a surface that cannot be read gives a null image, which contains no
    // position, so these also end in -1.
    return RECTL{0, 0, size.cx, size.cy}.contains(position) ? pixelOf(image, position) : -1;
}
