/*
 * Replaces placeholder controls in a dialog by sliders and sets up spin buttons. A swapped-in
 * control takes over the position, size and ID of the old one, is configured while still hidden,
 * and only then shown. The spin button functions work on existing controls, and one of them rounds
 * the value to a grid after an arrow was used.
 */
#include "rtl/helpers/window/winh.h"

#include <os2/sliders.h>

namespace {

constexpr ULONG FirstTickSize = 6;

/// The new control is not yet shown.
HWND replaceControl(HWND parent, HWND owner, HWND insertBehind, ULONG id, PCSZ className, PCSZ text, ULONG style,
                    const void* controlData)
{
    const HWND old = WinWindowFromID(parent, id);
    SWP place;
    // The place must be read before the old window is destroyed. Without an old control nothing is
    // created.
    if (!WinQueryWindowPos(old, &place))
        return NULLHANDLE;
    WinDestroyWindow(old);
    // A caller may name the old control as the one to insert behind, but that handle is no longer
    // valid. Its former predecessor takes its place in the order.
    return WinCreateWindow(parent, className, text, style, place.x, place.y, place.cx, place.cy, owner,
                           insertBehind == old ? place.hwndInsertBehind : insertBehind, id, controlData);
}

BOOL setTickSize(HWND slider, ULONG tick, ULONG pixels)
{
    return WinSendMsg(slider, SLM_SETTICKSIZE, MPFROM2SHORT(tick, pixels));
}

} // namespace

HWND winhSwapInSlider(HWND parent, HWND owner, HWND insertBehind, ULONG id, ULONG style, USHORT increments)
{
    // The zeros leave the spacing to the control, and there is no second scale.
    const SLDCDATA data{sizeof data, increments, 0, 0, 0};
    const HWND slider = replaceControl(parent, owner, insertBehind, id, WC_SLIDER, "",
                                       style | WS_PARENTCLIP | WS_SYNCPAINT | WS_TABSTOP, &data);
    winhSetTickSizes(slider, 0, FirstTickSize);
    WinShowWindow(slider, TRUE);
    return slider;
}

BOOL winhSetTickSizes(HWND slider, ULONG which, ULONG pixels)
{
    // 0 stands for all ticks and needs no loop.
    if (which == 0)
        return setTickSize(slider, SMA_SETALLTICKS, pixels);
    SLDCDATA data{};
    WNDPARAMS query{.fsStatus = WPM_CTLDATA, .cbCtlData = sizeof data, .pCtlData = &data};
    if (!WinSendMsg(slider, WM_QUERYWINDOWPARAMS, MPFROMP(&query)))
        return FALSE;
    // The low half of the argument is the first tick and the high half the step. With 11
    // increments, 0 and 5 set the ticks 0, 5 and 10. A step of 0 becomes the full count, so only
    // the first tick is set.
    const ULONG step = SHORT2FROMMP(which) ? SHORT2FROMMP(which) : data.usScale1Increments;
    for (ULONG tick = SHORT1FROMMP(which); tick < data.usScale1Increments; tick += step)
        if (!setTickSize(slider, tick, pixels))
            return FALSE;
    return TRUE;
}

HWND winhSwapInCircularSlider(HWND parent, HWND owner, HWND insertBehind, ULONG id, ULONG style, SHORT minimum,
                              SHORT maximum, USHORT scrollIncrement, USHORT tickIncrement)
{
    const HWND slider =
        replaceControl(parent, owner, insertBehind, id, WC_CIRCULARSLIDER, "dummy", style | WS_TABSTOP, nullptr);
    WinSendMsg(slider, CSM_SETRANGE, MPFROMLONG(minimum), MPFROMLONG(maximum));
    WinSendMsg(slider, CSM_SETINCREMENT, scrollIncrement, tickIncrement);
    WinSendMsg(slider, CSM_SETVALUE, 0);
    // The mask selects the bit and the 0 clears it, leaving the other style bits alone.
    WinSetWindowBits(slider, QWL_STYLE, 0, WS_CLIPSIBLINGS);
    WinShowWindow(slider, TRUE);
    return slider;
}

BOOL winhSetupSpinButton(HWND dialog, ULONG id, LONG lower, LONG upper, LONG current)
{
    const HWND button = WinWindowFromID(dialog, id);
    // The upper limit goes first in this message. The limits must precede the value, because a
    // spin button refuses a value outside them.
    WinSendMsg(button, SPBM_SETLIMITS, MPFROMLONG(upper), MPFROMLONG(lower));
    WinSendMsg(button, SPBM_SETCURRENTVALUE, MPFROMLONG(current));
    return button != NULLHANDLE;
}

LONG winhSnapSpinValue(HWND dialog, USHORT id, LONG grid, USHORT notification)
{
    const HWND button = WinWindowFromID(dialog, id);
    LONG value = 0, lower = 0, upper = 0;
    WinSendMsg(button, SPBM_QUERYVALUE, MPFROMP(&value));
    if (grid == 0 || (notification != SPBN_UPARROW && notification != SPBN_DOWNARROW))
        return value;

    WinSendMsg(button, SPBM_QUERYLIMITS, MPFROMP(&upper), MPFROMP(&lower));
    // Rounded down also below zero, where the down arrow would otherwise never get past a multiple.
    const std::int64_t step = std::abs(std::int64_t{grid});
    // With a grid of 10, up takes 21 to 30 and down takes 19 to 10. Below zero, -11 has the
    // remainder 9 after the correction and goes down to -20.
    const std::int64_t snapped = value - (value % step + step) % step + (notification == SPBN_UPARROW ? step : 0);
    // Past a limit the value wraps to the opposite one, even if that is not a multiple: within 0
    // to 105, a result of 110 becomes 0.
    value = snapped < lower ? upper : snapped > upper ? lower : static_cast<LONG>(snapped);
    WinSendMsg(button, SPBM_SETCURRENTVALUE, MPFROMLONG(value));
    return value;
}
