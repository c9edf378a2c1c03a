/*
 * Builds outlines from arcs and lets the program fill, frame and hit-test them as regions.
 * GpiBeginPath opens a path in the space, GpiPartialArc extends it, and GpiPathToRegion moves it
 * into a table for the whole process, where it no longer changes. Outlines keep a y that grows
 * upwards; fill() turns them over when it paints.
 */
#include "platform/pm/graphics/space.h"

using namespace os2::pm;

namespace {

/// Regions stay outlines, so that their edges are smooth at any scale.
os2::host::HandleTable<const QPainterPath>& regions()
{
    return os2::host::processWide<os2::host::HandleTable<const QPainterPath>>();
}

qreal toReal(FIXED number)
{
    return qreal(number) / FixedOne;
}

BOOL fill(HPS handle, const QPainterPath& outline)
{
    const auto space = findSpace(handle);
    return space && space->draw([&](QPainter& painter, LONG height) {
        painter.setRenderHint(QPainter::Antialiasing);
        // With a height of 100, an outline point at y 30 lands at 70.
        painter.fillPath(QTransform::fromTranslate(0, height).scale(1, -1).map(outline),
                         brushOf(space->color, space->pattern == PATSYM_HALFTONE));
    });
}

} // namespace

BOOL GpiSetArcParams(HPS handle, const ARCPARAMS& parameters)
{
    return withSpace(handle, [&](Space& space) { space.arc = parameters; });
}

BOOL GpiBeginPath(HPS handle)
{
    // Replaces a path that was begun but not made into a region.
    return withSpace(handle, [](Space& space) { space.path.emplace(QPointF(space.position.x, space.position.y)); });
}

BOOL GpiPartialArc(HPS handle, POINTL centre, FIXED multiplier, FIXED start, FIXED sweep)
{
    return withSpace(handle, [&](Space& space) {
        if (!space.path || multiplier < 0)
            return false;
        const QPointF middle(centre.x, centre.y);
        // With an lP of 10 and a multiplier of 2.0, the ellipse reaches 20 to either side. arcTo()
        // also draws a line from the path's end to the start of the arc.
        const QPointF radii = QPointF(space.arc.lP, space.arc.lQ) * toReal(multiplier);
        // Qt counts its angles for a y that grows downwards.
        space.path->arcTo(QRectF(middle - radii, middle + radii), -toReal(start), -toReal(sweep));
        return true;
    });
}

HRGN GpiPathToRegion(HPS handle)
{
    const auto space = findSpace(handle);
    // Takes the path out of the space, so a second call finds none.
    auto path = space ? std::exchange(space->path, std::nullopt) : std::nullopt;
    if (!path)
        return NULLHANDLE;
    path->closeSubpath();
    return regions().add(std::make_shared<const QPainterPath>(std::move(*path)));
}

BOOL GpiDestroyRegion(HRGN region)
{
    return regions().remove(region) != nullptr;
}

BOOL GpiPtInRegion(HRGN region, POINTL point)
{
    const auto outline = regions().find(region);
    // Tests the middle of the pixel: (3, 4) is looked up at (3.5, 4.5).
    return outline && outline->contains(QPointF(point.x + 0.5, point.y + 0.5));
}

BOOL GpiPaintRegion(HPS space, HRGN region)
{
    const auto outline = regions().find(region);
    return outline && fill(space, *outline);
}

BOOL GpiFrameRegion(HPS space, HRGN region, LONG thickness)
{
    const auto outline = regions().find(region);
    if (!outline || thickness <= 0)
        return FALSE;
    QPainterPathStroker stroker;
    // A stroke lies half inside and half outside its outline. For a thickness of 2 it is 4 wide,
    // and the intersection keeps the inner 2, so the frame stays within the region.
    stroker.setWidth(2.0 * thickness);
    return fill(space, stroker.createStroke(*outline).intersected(*outline));
}
