/*
 * Puts a bitmap on the screen as a shape whose hidden frame takes the mouse messages and the
 * moves. Loading makes the space and the bitmap, showing creates both windows around them, and the
 * frame's procedure passes each change of the frame's position on to the shape. The SHAPELOGO ties
 * these steps together, as the frame's window data points to it.
 */
#include "rtl/helpers/window/shp.h"

namespace {

constexpr PCSZ FrameText = "PellionLogoShape";

void adjustPosition(const SHAPELOGO& logo, SWP& position)
{
    POINTL pointer;
    WinQueryPointerPos(&pointer);
    WinSetWindowPos(logo.hwndShape, position.hwndInsertBehind, pointer.x, pointer.y, position.cx, position.cy,
                    position.fl);
    // The shape has already been given the original flags, so only the frame stays hidden:
    // SWP_MOVE | SWP_SHOW becomes SWP_MOVE | SWP_HIDE.
    position.fl = (position.fl & ~SWP_SHOW) | SWP_HIDE;
}

HWND createOnDesktop(PCSZ className, PCSZ text, HWND owner, const void* data)
{
    return WinCreateWindow(HWND_DESKTOP, className, text, 0, 0, 0, 0, 0, owner, HWND_TOP, 0, data);
}

} // namespace

BOOL shpLogoLoad(HAB hab, PCSZ file, HMODULE module, ULONG id, SHAPELOGO* logo)
{
    *logo = {.hab = hab};
    if (gpihOpenMemoryPS(hab, nullptr, &logo->hdc, &logo->hps))
        logo->hbm = file ? gpihReadBitmapFile(logo->hps, file, nullptr) : GpiLoadBitmap(module, id);
    RECTL screen;
    if (!GpiQueryBitmapParameters(logo->hbm, &logo->header) || !WinQueryWindowRect(HWND_DESKTOP, &screen)) {
        shpLogoFree(logo);
        return FALSE;
    }
    // A bitmap of 200 x 100 on a screen of 1024 x 768 goes to (412, 334).
    logo->position = {(screen.width() - logo->header.cx) / 2, (screen.height() - logo->header.cy) / 2};
    return TRUE;
}

BOOL shpLogoShow(SHAPELOGO* logo)
{
    if (!GpiSetBitmap(logo->hps, logo->hbm))
        return FALSE;
    logo->hwndFrame = createOnDesktop(WC_FRAME, FrameText, NULLHANDLE, nullptr);
    // The window data has to be set before subclassing, because the new procedure dereferences it
    // for every message.
    WinSetWindowPtr(logo->hwndFrame, QWL_USER, logo);
    logo->pfnwpFrame = WinSubclassWindow(logo->hwndFrame, shp_fnwpLogoFrame);

    shpRegisterClass(logo->hab);
    logo->data = {SHORT(logo->header.cx), SHORT(logo->header.cy), logo->hps, logo->hbm};
    logo->hwndShape = createOnDesktop(WC_SHAPE, "", logo->hwndFrame, &logo->data);
    if (!logo->hwndShape) {
        WinDestroyWindow(std::exchange(logo->hwndFrame, NULLHANDLE));
        return FALSE;
    }
    // The frame comes first: its change runs through adjustPosition, which hides the shape and
    // moves it to the pointer. The shape's own call then puts it at the wanted position and shows
    // it.
    for (const auto& [hwnd, visibility] : {std::pair(logo->hwndFrame, SWP_HIDE), std::pair(logo->hwndShape, SWP_SHOW)})
        WinSetWindowPos(hwnd, NULLHANDLE, logo->position.x, logo->position.y, logo->header.cx, logo->header.cy,
                        SWP_MOVE | SWP_SIZE | visibility);
    return TRUE;
}

void shpLogoFree(SHAPELOGO* logo)
{
    // A bitmap cannot be deleted while it is set into a space, so it is taken out first.
    GpiSetBitmap(logo->hps, NULLHANDLE);
    GpiDeleteBitmap(std::exchange(logo->hbm, NULLHANDLE));
    GpiDestroyPS(std::exchange(logo->hps, NULLHANDLE));
    DevCloseDC(std::exchange(logo->hdc, NULLHANDLE));
}

MRESULT shp_fnwpLogoFrame(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const SHAPELOGO& logo = *os2::windowData<SHAPELOGO>(hwnd);
    switch (msg) {
    case WM_ADJUSTWINDOWPOS: adjustPosition(logo, *pointerFrom<SWP>(mp1)); break;
    // Tracking ends in a move of the frame, which reaches the shape through WM_ADJUSTWINDOWPOS.
    case WM_BEGINDRAG: return WinSendMsg(hwnd, WM_TRACKFRAME, TF_MOVE);
    case WM_SINGLESELECT: return WinSetWindowPos(logo.hwndShape, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    }
    return logo.pfnwpFrame(hwnd, msg, mp1, mp2);
}
