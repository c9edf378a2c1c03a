#pragma once
/// Shaped windows: a bitmap of which every pixel shows whose colour is not that of its bottom left corner.
///
/// What shows is cut into rectangles, each a window of its own. A window of the class WC_SHAPE, which is itself never
/// visible, moves and shows them as one and sends their mouse messages on to its owner.

#include "rtl/helpers/window/gpih_memory.h"

#include <os2/windows.h>

#include <optional>
#include <vector>

constexpr PCSZ WC_SHAPE = "ShapeWin";
constexpr PCSZ WC_SHAPEREGION = "ShapeWinRegion";

/// mp1 = the RECTL of the bitmap that has changed, or null for all of it.
constexpr ULONG SHAPEM_UPDATE = WM_USER + 1;

/// The control data of a shape. One of the two handles is enough; it has to last as long as the window.
struct SHAPEWINDATA {
    SHORT cx;
    SHORT cy;
    HPS hps; ///< with the bitmap set into it
    HBITMAP hbm;
};

BOOL shpRegisterClass(HAB hab);
MRESULT shp_fnwpShapeFrame(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT shp_fnwpShapeRegion(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// From a bitmap to rectangles. Without memory these give nothing, or FALSE.

using SHAPERECTS = std::vector<RECTL>;

std::optional<SHAPERECTS> shpRectsCreate();
/// Makes room for another batch of rectangles.
BOOL shpRectsGrow(SHAPERECTS& rectangles);
/// A run of a scan line makes the rectangle taller that has the same run below it, or else starts a new one.
BOOL shpRectsAddRun(SHAPERECTS& rectangles, LONG y, LONG left, LONG right);
/// The rectangles that cover what shows of the bitmap in the space.
std::optional<SHAPERECTS> shpBitmapToRects(HPS hps, const BITMAPINFOHEADER& header);

// The steps of the window procedures

struct SHAPEINSTANCE;

struct SHAPEREGION {
    SHAPEINSTANCE* shape;
    HWND hwnd;
    RECTL area; ///< of the bitmap
};

struct SHAPEINSTANCE {
    HWND hwnd;
    HWND hwndParent;
    HWND hwndOwner;
    POINTL position;
    SIZEL size;
    HPS hps;
    /// For a shape that was given only a bitmap.
    std::optional<gpih::MemorySpace> ownSpace;
    std::vector<SHAPEREGION> regions;
};

/// With its regions and their windows; null on failure.
SHAPEINSTANCE* shpCreateInstance(HWND hwnd, const CREATESTRUCT& creation, const SHAPEWINDATA& data);
void shpDestroyInstance(SHAPEINSTANCE* shape);
BOOL shpBuildRegions(SHAPEINSTANCE& shape);
BOOL shpCreateRegionWindows(SHAPEINSTANCE& shape);
void shpDestroyRegions(SHAPEINSTANCE& shape);
/// Applies to the regions' windows what is about to be applied to the shape's.
void shpMoveRegions(SHAPEINSTANCE& shape, const SWP& position);
/// Null is the whole shape.
void shpInvalidateRegions(const SHAPEINSTANCE& shape, const RECTL* rectangle);
void shpPaintRegion(const SHAPEREGION& region);

// A logo that the user can drag with button 2. Whenever its frame is moved, its bottom left corner goes to the pointer.

/// Has to last until `hwndFrame` has been destroyed, which takes the logo off the screen.
struct SHAPELOGO {
    HDC hdc;
    HPS hps;
    HBITMAP hbm;
    HAB hab;
    HWND hwndFrame; ///< hidden; owns the shape
    HWND hwndShape;
    PFNWP pfnwpFrame;
    BITMAPINFOHEADER header;
    SHAPEWINDATA data;
    POINTL position; ///< the middle of the screen, unless the caller changes it before showing
};

/// Loads a .BMP file or, when that is null, a bitmap resource. After a failure there is nothing to free.
BOOL shpLogoLoad(HAB hab, PCSZ file, HMODULE module, ULONG id, SHAPELOGO* logo);
BOOL shpLogoShow(SHAPELOGO* logo);
/// Frees what shpLogoLoad made.
void shpLogoFree(SHAPELOGO* logo);
MRESULT shp_fnwpLogoFrame(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
