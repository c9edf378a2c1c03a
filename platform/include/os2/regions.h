#pragma once
/// Paths of arcs, and the regions that are made of them. A region belongs to no presentation space.

#include <os2/graphics.h>

using HRGN = LHANDLE;

/// The horizontal and the vertical radius of the ellipse on which arcs lie.
struct ARCPARAMS {
    LONG lP;
    LONG lQ;
};

BOOL GpiSetArcParams(HPS space, const ARCPARAMS& parameters);

/// Starts a path at the current position, in place of any other.
BOOL GpiBeginPath(HPS space);
/// Adds to the path a line to the arc's start and the arc, on the ellipse scaled by `multiplier`. Angles are degrees,
/// counterclockwise from the right, as they would be on a circle. The current position stays.
BOOL GpiPartialArc(HPS space, POINTL centre, FIXED multiplier, FIXED start, FIXED sweep);
/// Closes and ends the path, and returns what it encloses; NULLHANDLE when there is no path.
HRGN GpiPathToRegion(HPS space);

BOOL GpiDestroyRegion(HRGN region);
BOOL GpiPtInRegion(HRGN region, POINTL point);
/// Fills the region with the current colour and pattern.
BOOL GpiPaintRegion(HPS space, HRGN region);
/// The same for a band along the inside of its edge.
BOOL GpiFrameRegion(HPS space, HRGN region, LONG thickness);
