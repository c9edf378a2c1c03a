/*
 * Sets up scroll bars, and turns scroll messages and keys into a new offset in pixels. The caller
 * owns the offset, while the bar shows it in its own units, which are coarser for long content, so
 * both directions must use the same scale. Keys are not handled apart: they are sent to the window
 * as scroll messages that look as if the bar had sent them.
 */
#include "rtl/helpers/window/winh.h"

#include <os2/controls.h>

#include <limits>

namespace {

using Pixels = std::int64_t;

/// A bar counts in 16 bits, so longer content is scaled down.
constexpr ULONG LongestUnscaled = 10000;
constexpr ULONG LongScale = 100;

Pixels scaleFor(ULONG total)
{
    // 10000 pixels still map one to one, and from 10001 on one unit of the bar is 100 pixels.
    return total > LongestUnscaled ? LongScale : 1;
}

constexpr LONG LastPosition = std::numeric_limits<USHORT>::max();

LONG toBar(Pixels value)
{
    return static_cast<LONG>(std::min<Pixels>(value, LastPosition));
}

Pixels requestedOffset(MPARAM mp2, Pixels current, Pixels line, Pixels page, ULONG total)
{
    // The horizontal commands have the same values as the vertical ones, so one switch serves both
    // bars. The result may lie outside the content, and the caller clamps it.
    const USHORT slider = SHORT1FROMMP(mp2);
    switch (SHORT2FROMMP(mp2)) {
    case SB_LINEUP: return current - line;
    case SB_LINEDOWN: return current + line;
    case SB_PAGEUP: return current - page;
    case SB_PAGEDOWN: return current + page;
    case SB_SLIDERTRACK:
    // The highest position means the end, whatever the scale. Any other is converted back to
    // pixels: 120 in content of 50000 gives 12000.
    case SB_SLIDERPOSITION: return slider == LastPosition ? total : scaleFor(total) * slider;
    default: return current;
    }
}

struct Scroll {
    bool vertical;
    USHORT command;
    bool toEnd = false;
};

std::optional<Scroll> scrollFor(USHORT key, bool ctrl)
{
    switch (key) {
    case VK_UP: return Scroll{true, SB_LINEUP};
    case VK_DOWN: return Scroll{true, SB_LINEDOWN};
    case VK_LEFT: return Scroll{false, SB_LINELEFT};
    case VK_RIGHT: return Scroll{false, SB_LINERIGHT};
    // With Ctrl the page keys jump to the top or the bottom. Home and End work along the line, and
    // with Ctrl along the whole height.
    case VK_PAGEUP: return Scroll{true, ctrl ? SB_SLIDERPOSITION : SB_PAGEUP};
    case VK_PAGEDOWN: return Scroll{true, ctrl ? SB_SLIDERPOSITION : SB_PAGEDOWN, ctrl};
    case VK_HOME: return Scroll{ctrl, SB_SLIDERPOSITION};
    case VK_END: return Scroll{ctrl, SB_SLIDERPOSITION, true};
    default: return std::nullopt;
    }
}

} // namespace

BOOL winhSetupScrollBar(HWND bar, ULONG visible, ULONG total, ULONG offset, BOOL autoHide)
{
    const bool needed = total > visible;
    WinEnableWindow(bar, needed);
    if (autoHide)
        WinShowWindow(bar, needed);
    if (!needed)
        return FALSE;

    const Pixels scale = scaleFor(total);
    const ULONG thumbScale = total > LongestUnscaled ? LongestUnscaled : 1;
    // The added unit keeps the last part of a scaled range within reach: 20050 pixels with 500
    // visible give (20050 + 100 - 500) / 100 = 196, where 195 would stop 50 pixels short.
    WinSendMsg(bar, SBM_SETSCROLLBAR, toBar(offset / scale), MPFROM2SHORT(0, toBar((total + scale - visible) / scale)));
    WinSendMsg(bar, SBM_SETTHUMBSIZE, MPFROM2SHORT(toBar(visible / thumbScale), toBar(total / thumbScale)));
    return TRUE;
}

BOOL winhScrollByMessage(HWND hwnd, HWND bar, LONG* offset, const RECTL* area, ULONG total, USHORT lineStep, ULONG msg,
                         MPARAM mp2)
{
    const bool vertical = msg == WM_VSCROLL;
    const Pixels extent = vertical ? area->height() : area->width();
    // In pixels, not in the bar's units, which would stop short of the end.
    const Pixels end = std::clamp<Pixels>(total - extent, 0, std::numeric_limits<LONG>::max());
    const LONG previous = *offset;
    *offset = static_cast<LONG>(std::clamp<Pixels>(requestedOffset(mp2, previous, lineStep, extent, total), 0, end));
    // At either end the bar is set again even if the offset stays.
    if (*offset == previous && previous != 0 && previous != end)
        return TRUE;

    WinSendMsg(bar, SBM_SETPOS, toBar(*offset / scaleFor(total)));
    const LONG distance = *offset - previous;
    // The vertical axis points up, so a growing offset moves the content by a positive distance,
    // but to the left by a negative one.
    WinScrollWindow(hwnd, vertical ? 0 : -distance, vertical ? distance : 0, area);
    return TRUE;
}

BOOL winhScrollByKey(HWND hwnd, HWND verticalBar, HWND horizontalBar, USHORT keyFlags, MPARAM mp2,
                     SHORT verticalMaximum, SHORT horizontalMaximum)
{
    const os2::Key key(keyFlags, mp2);
    const auto scroll = scrollFor(key.virtualKey, keyFlags & KC_CTRL);
    if (!scroll)
        return FALSE;
    const HWND bar = scroll->vertical ? verticalBar : horizontalBar;
    const SHORT end = scroll->vertical ? verticalMaximum : horizontalMaximum;
    // A release, or a bar disabled because everything fits, scrolls nothing, yet the key still
    // counts as handled.
    if (key.isPress() && WinIsWindowEnabled(bar))
        WinSendMsg(hwnd, scroll->vertical ? WM_VSCROLL : WM_HSCROLL, WinQueryWindowUShort(bar, QWS_ID),
                   MPFROM2SHORT(scroll->toEnd ? end : 0, scroll->command));
    return TRUE;
}
