/*
 * Subclasses a static control and hangs a record on it that decides how the control looks. A timer
 * message moves on to the next icon and sends SM_SETHANDLE; that draws the icon or bitmap into a
 * picture of the window's size, and WM_PAINT only copies the picture. The halftoned form for a
 * disabled control is made at the first paint that needs it and kept until the next handle
 * arrives. WM_DESTROY detaches the record.
 */
#include "rtl/helpers/controls/cctl_animation.h"

#include "rtl/helpers/controls/subclass.h"
#include "rtl/helpers/window/winh.h"

#include <os2/controls.h>

namespace {

constexpr ULONG TimerId = 1;

ANIMATIONRECORD* attach(HWND hwnd, ANIMATIONRECORD&& record)
{
    return ctl::attach(hwnd, ctl_fnwpAnimation, std::make_unique<ANIMATIONRECORD>(std::move(record)));
}

LONG backgroundBehind(HWND hwnd)
{
    return winhGetColorParam(WinQueryWindow(hwnd, QW_PARENT), PP_BACKGROUNDCOLOR, TRUE, SYSCLR_DIALOGBACKGROUND);
}

MRESULT setHandle(HWND hwnd, ANIMATIONRECORD& record, LHANDLE handle)
{
    if (record.kind & ANIMATION_ICONS)
        record.currentIcon = handle;
    RECTL window{};
    WinQueryWindowRect(hwnd, &window);
    // The halftoned copy comes from the old picture; without the reset paint() would go on showing
    // it.
    record.halftoned.reset();
    record.picture.reset(gpih::drawNewBitmap({window.width(), window.height()}, [&](HPS hps, const RECTL& whole) {
        const LONG background = backgroundBehind(hwnd);
        WinFillRect(hps, whole, background);
        if (record.kind & ANIMATION_ICONS)
            gpihDrawPointer(hps, handle, background, WinQuerySysValue(SV_CXICON));
        else if (record.kind & ANIMATION_STRETCH)
            gpihFitBitmap(hps, handle, nullptr, &whole, FALSE);
        else
            WinDrawBitmap(hps, handle, nullptr, whole, DBM_NORMAL);
        return TRUE;
    }));
    WinInvalidateRect(hwnd, nullptr, FALSE);
    return handle;
}

MRESULT advance(HWND hwnd, ANIMATIONRECORD& record)
{
    // A bitmap control has no icons, and the test keeps the remainder from dividing by 0. With
    // three icons, index 2 is followed by 0.
    if (!record.icons.empty()) {
        record.index = (record.index + 1) % record.icons.size();
        WinSendMsg(hwnd, SM_SETHANDLE, record.icons[record.index]);
    }
    return 0;
}

MRESULT paint(HWND hwnd, ANIMATIONRECORD& record)
{
    const bool disabled = WinQueryWindowULong(hwnd, QWL_STYLE) & WS_DISABLED;
    if (disabled && !record.halftoned)
        record.halftoned.reset(gpihHalftoneBitmap(WinQueryAnchorBlock(hwnd), record.picture, backgroundBehind(hwnd)));
    const HPS hps = WinBeginPaint(hwnd, nullptr);
    WinDrawBitmap(hps, disabled ? record.halftoned : record.picture, nullptr, {}, DBM_NORMAL);
    WinEndPaint(hps);
    return 0;
}

} // namespace

BOOL ctlAnimationFromStatic(HWND hwndStatic, USHORT count, const HPOINTER* icons, ULONG delay, BOOL start)
{
    // Null icons are accepted with a count of 0 only, where they form an empty range.
    return (icons || count == 0) && attach(hwndStatic, {ANIMATION_ICONS, {icons, icons + count}, delay}) &&
           (!start || ctlStartAnimation(hwndStatic));
}

BOOL ctlStartAnimation(HWND hwndStatic)
{
    const auto* record = os2::windowData<ANIMATIONRECORD>(hwndStatic);
    // The posted message shows the first step at once instead of after a full delay.
    return record && WinStartTimer(hwndStatic, TimerId, record->delay) && WinPostMsg(hwndStatic, WM_TIMER, TimerId);
}

BOOL ctlStopAnimation(HWND hwndStatic)
{
    return WinStopTimer(hwndStatic, TimerId);
}

ANIMATIONRECORD* ctlBitmapFromStatic(HWND hwndStatic, BOOL stretch)
{
    return attach(hwndStatic, {ANIMATION_BITMAP | (stretch ? ANIMATION_STRETCH : 0)});
}

MRESULT ctl_fnwpAnimation(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // Without a record there is no old procedure to call either.
    auto* record = os2::windowData<ANIMATIONRECORD>(hwnd);
    if (!record)
        return 0;
    switch (msg) {
    case WM_TIMER: return advance(hwnd, *record);
    case SM_SETHANDLE: return setHandle(hwnd, *record, static_cast<LHANDLE>(mp1));
    case WM_PAINT: return paint(hwnd, *record);
    case WM_DESTROY: return ctl::detach(hwnd, record);
    }
    return record->oldProcedure(hwnd, msg, mp1, mp2);
}
