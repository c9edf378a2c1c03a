/*
 * Shows a bitmap as a window that is not rectangular, by covering its shape with many small
 * rectangular windows. The frame window creates a SHAPEINSTANCE at WM_CREATE, keeps it in its
 * window data and destroys it at WM_DESTROY. The region windows are its siblings, not its
 * children, and each paints its part of the shape's presentation space. Position changes and
 * updates of the frame are passed on to the regions. Mouse input goes the other way, from a region
 * to the frame and from there to the owner.
 */
#include "rtl/helpers/window/shp.h"

#include <os2/dialogs.h>

namespace {

// The ends of the ranges of input messages that begin with WM_MOUSEFIRST and with WM_BEGINDRAG.
constexpr ULONG LastRawInput = 0x007B;
constexpr ULONG LastGesture = 0x0428;

bool isForOwner(ULONG msg)
{
    // Both window procedures ask this, so a message that leaves a region is also passed on by the
    // frame.
    return (msg >= WM_MOUSEFIRST && msg <= LastRawInput) || (msg >= WM_BEGINDRAG && msg <= LastGesture) ||
           msg == WM_BUTTON1CLICK || msg == WM_BUTTON2CLICK || msg == WM_BUTTON3CLICK;
}

RECTL wholeOf(const SHAPEINSTANCE& shape)
{
    return {0, 0, shape.size.cx, shape.size.cy};
}

/// In the coordinates of the shape's parent.
RECTL placeOf(const SHAPEREGION& region)
{
    return region.area.moved(region.shape->position.x, region.shape->position.y);
}

bool createShape(HWND hwnd, const SHAPEWINDATA* data, const CREATESTRUCT& creation)
{
    SHAPEINSTANCE* shape = data ? shpCreateInstance(hwnd, creation, *data) : nullptr;
    // The pointer is stored only after the creation, and also when it is null. Until then the
    // frame's messages get the default treatment.
    WinSetWindowPtr(hwnd, QWL_USER, shape);
    return shape;
}

void adjustPosition(SHAPEINSTANCE& shape, SWP& position)
{
    // The size is that of the picture, whatever the caller asked for.
    position.cx = shape.size.cx;
    position.cy = shape.size.cy;
    // The regions must get the flags before SWP_SHOW is removed. They become visible, while the
    // frame itself stays hidden.
    shpMoveRegions(shape, position);
    position.fl &= ~SWP_SHOW;
}

} // namespace

SHAPEINSTANCE* shpCreateInstance(HWND hwnd, const CREATESTRUCT& creation, const SHAPEWINDATA& data)
{
    if (!data.hps && !data.hbm)
        return nullptr;
    auto* shape = new SHAPEINSTANCE{
        hwnd, creation.hwndParent, creation.hwndOwner, {creation.x, creation.y}, {data.cx, data.cy}, data.hps};
    // A presentation space from the caller is preferred and remains the caller's. One made here
    // for the bitmap belongs to the instance and goes with it.
    if (!shape->hps)
        shape->hps = shape->ownSpace.emplace(data.hbm);
    if (shpBuildRegions(*shape) && shpCreateRegionWindows(*shape))
        return shape;
    // This also removes the region windows that were created before one failed.
    shpDestroyInstance(shape);
    return nullptr;
}

void shpDestroyInstance(SHAPEINSTANCE* shape)
{
    // The windows go first, because their data points to regions inside the instance.
    shpDestroyRegions(*shape);
    delete shape;
}

BOOL shpBuildRegions(SHAPEINSTANCE& shape)
{
    const RECTL whole = wholeOf(shape);
    // The regions are computed from a copy, as the space itself does not tell the size and format
    // of its bits.
    const gpih::Bitmap copy(gpihBitmapFromPS(WinQueryAnchorBlock(shape.hwnd), shape.hps, &whole));
    BITMAPINFOHEADER header;
    if (!GpiQueryBitmapParameters(copy, &header))
        return FALSE;
    const auto rectangles = shpBitmapToRects(gpih::MemorySpace(copy), header);
    if (!rectangles)
        return FALSE;
    // The old regions are given up only now, so a failure above leaves them as they were. The new
    // ones have no windows until shpCreateRegionWindows runs.
    shpDestroyRegions(shape);
    for (const RECTL& area : *rectangles)
        shape.regions.push_back({&shape, NULLHANDLE, area});
    return TRUE;
}

BOOL shpCreateRegionWindows(SHAPEINSTANCE& shape)
{
    // The class is registered once, at the first call, and later calls reuse the answer.
    static const BOOL registered = WinRegisterClass(WC_SHAPEREGION, shp_fnwpShapeRegion,
                                                    CS_CLIPSIBLINGS | CS_PARENTCLIP | CS_SYNCPAINT, sizeof(PVOID));
    ULONG id = 0;
    // The first failure ends the loop and leaves the windows made so far to the caller.
    return registered && std::ranges::all_of(shape.regions, [&](SHAPEREGION& region) {
               const RECTL place = placeOf(region);
               // The window has no style bits, so it is created hidden. It receives the region's
               // address and keeps it, which means that the regions must stay where they are as
               // long as their windows exist.
               region.hwnd = WinCreateWindow(shape.hwndParent, WC_SHAPEREGION, "", 0, place.xLeft, place.yBottom,
                                             place.width(), place.height(), shape.hwndOwner, HWND_TOP, id++, &region);
               return region.hwnd != NULLHANDLE;
           });
}

void shpDestroyRegions(SHAPEINSTANCE& shape)
{
    for (const SHAPEREGION& region : shape.regions)
        WinDestroyWindow(region.hwnd);
    // The entries are cleared last because the windows still use them while they are being
    // destroyed.
    shape.regions.clear();
}

void shpMoveRegions(SHAPEINSTANCE& shape, const SWP& position)
{
    // Without SWP_MOVE the coordinates do not count, and the regions are placed by the position
    // known so far.
    if (position.fl & SWP_MOVE)
        shape.position = {position.x, position.y};
    std::vector<SWP> positions;
    for (const SHAPEREGION& region : shape.regions) {
        const RECTL place = placeOf(region);
        // An SWP lists the height before the width and y before x. A region at (10, 5) of a shape
        // at (100, 200) gets x = 110 and y = 205.
        positions.push_back({position.fl, place.height(), place.width(), place.yBottom, place.xLeft,
                             position.hwndInsertBehind, region.hwnd});
    }
    // One call for all windows moves the shape as a whole.
    WinSetMultWindowPos(positions);
}

void shpInvalidateRegions(const SHAPEINSTANCE& shape, const RECTL* rectangle)
{
    const RECTL changed = rectangle ? *rectangle : wholeOf(shape);
    // A region that the change touches is repainted completely; the others are left alone.
    for (const SHAPEREGION& region : shape.regions)
        if (!region.area.intersected(changed).empty())
            WinInvalidateRect(region.hwnd, nullptr, FALSE);
}

void shpPaintRegion(const SHAPEREGION& region)
{
    const HPS hps = WinBeginPaint(region.hwnd, nullptr);
    // The window begins at its own origin, so the area serves only to find the region's part of
    // the picture.
    GpiBitBlt(hps, {0, 0, region.area.width(), region.area.height()}, region.shape->hps, region.area, ROP_SRCCOPY);
    WinEndPaint(hps);
}

BOOL shpRegisterClass(HAB)
{
    return WinRegisterClass(WC_SHAPE, shp_fnwpShapeFrame, 0, sizeof(PVOID));
}

MRESULT shp_fnwpShapeFrame(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // WM_CREATE comes before there is an instance to look up. A nonzero answer stops the creation
    // of the window, hence the negation.
    if (msg == WM_CREATE)
        return !createShape(hwnd, pointerFrom<SHAPEWINDATA>(mp1), *pointerFrom<CREATESTRUCT>(mp2));
    auto* shape = os2::windowData<SHAPEINSTANCE>(hwnd);
    if (!shape)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_ADJUSTWINDOWPOS: adjustPosition(*shape, *pointerFrom<SWP>(mp1)); return 0;
    case WM_QUERYDLGCODE: return DLGC_STATIC;
    case SHAPEM_UPDATE: shpInvalidateRegions(*shape, pointerFrom<RECTL>(mp1)); return 0;
    case WM_DESTROY:
        // The pointer is cleared first, so that messages arriving during the destruction no longer
        // reach the instance.
        WinSetWindowPtr(hwnd, QWL_USER, nullptr);
        shpDestroyInstance(shape);
        return 0;
    }
    return isForOwner(msg) ? WinSendMsg(shape->hwndOwner, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT shp_fnwpShapeRegion(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const auto* region = os2::windowData<SHAPEREGION>(hwnd);
    switch (msg) {
    // A missing region or a failure to store it gives a nonzero answer, which makes
    // WinCreateWindow fail.
    case WM_CREATE: return !mp1 || !WinSetWindowPtr(hwnd, QWL_USER, pointerFrom<SHAPEREGION>(mp1));
    case WM_PAINT: shpPaintRegion(*region); return 0;
    }
    return isForOwner(msg) ? WinSendMsg(region->shape->hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}
