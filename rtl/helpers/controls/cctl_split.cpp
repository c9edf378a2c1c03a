#include "rtl/helpers/controls/cctl_split.h"

#include "rtl/helpers/window/gpih.h"

#include <os2/controls.h>
#include <os2/pointers.h>

#include <array>
#include <memory>

namespace {

constexpr PCSZ SplitWindowClass = "SplitWindowClass";
constexpr LONG InitialSize = 10;
constexpr LONG Percent = 100;
constexpr LONG TrackBorder = 2;
constexpr LONG TrackKeyboardStep = 8;

RECTL windowRect(HWND hwnd)
{
    RECTL rect{};
    WinQueryWindowRect(hwnd, &rect);
    return rect;
}

RECTL rectIn(HWND hwnd, HWND other)
{
    RECTL rect = windowRect(hwnd);
    WinMapWindowRect(hwnd, other, &rect);
    return rect;
}

BOOL place(HWND hwnd, const RECTL& rect)
{
    return WinSetWindowPos(hwnd, NULLHANDLE, rect.xLeft, rect.yBottom, std::max(rect.width(), 0),
                           std::max(rect.height(), 0), SWP_MOVE | SWP_SIZE);
}

class SplitBar {
public:
    SplitBar(HWND hwnd, const SPLITCDATA& data) : m_hwnd(hwnd), m_data(data) {}

    static SplitBar* of(HWND hwndSplit) { return os2::windowData<SplitBar>(WinWindowFromID(hwndSplit, ID_SPLITBAR)); }

    LONG position() const { return m_data.lPos; }
    void setPanes(HWND first, HWND second);
    BOOL layOut() const;
    void framePanes(HPS hps) const;

    MRESULT showSizePointer() const;
    MRESULT drag();
    MRESULT paint() const;

    PFNWP oldProcedure = nullptr;

private:
    bool has(ULONG flag) const { return m_data.ulFlags & flag; }
    HWND splitWindow() const { return WinQueryWindow(m_hwnd, QW_PARENT); }

    // Along the direction in which the bar moves.
    LONG start(const RECTL& rect) const { return has(SPLIT_HORIZONTAL) ? rect.yBottom : rect.xLeft; }
    LONG extent(const RECTL& rect) const { return has(SPLIT_HORIZONTAL) ? rect.height() : rect.width(); }
    RECTL band(const RECTL& rect, LONG from, LONG to) const
    {
        return has(SPLIT_HORIZONTAL) ? RECTL{rect.xLeft, from, rect.xRight, to}
                                     : RECTL{from, rect.yBottom, to, rect.yTop};
    }

    LONG offsetWithin(LONG extent) const;
    LONG positionFor(LONG offset, LONG extent) const;

    const HWND m_hwnd;
    SPLITCDATA m_data;
    std::array<HWND, 2> m_panes{};
};

void SplitBar::setPanes(HWND first, HWND second)
{
    m_panes = {first, second};
    for (const HWND pane : m_panes)
        WinSetParent(pane, splitWindow());
}

LONG SplitBar::offsetWithin(LONG extent) const
{
    if (has(SPLIT_PERCENTAGE))
        return extent * std::clamp(m_data.lPos, 0, Percent) / Percent;
    return m_data.lPos <= 0 ? m_data.lPos + extent : m_data.lPos;
}

LONG SplitBar::positionFor(LONG offset, LONG extent) const
{
    if (has(SPLIT_PERCENTAGE))
        return offset * Percent / std::max(extent, 1);
    // A position of 0 would send the bar to the opposite edge.
    return m_data.lPos <= 0 ? offset - extent : std::max(offset, 1);
}

BOOL SplitBar::layOut() const
{
    const RECTL whole = windowRect(splitWindow());
    const LONG barStart = offsetWithin(extent(whole));
    const LONG barEnd = barStart + WinQuerySysValue(SV_CXSIZEBORDER);
    const LONG inset = has(SPLIT_SUNKEN) ? 1 : 0;

    const BOOL placed = place(m_hwnd, band(whole, barStart, barEnd));
    place(m_panes[0], band(whole, 0, barStart).inset(inset, inset));
    place(m_panes[1], band(whole, barEnd, extent(whole)).inset(inset, inset));
    WinInvalidateRect(splitWindow(), nullptr, FALSE);
    return placed;
}

void SplitBar::framePanes(HPS hps) const
{
    if (!has(SPLIT_SUNKEN) || !m_panes[0] || !m_panes[1])
        return;
    // The previous frames would show through a pane that has no background of its own.
    WinFillRect(hps, windowRect(splitWindow()), SYSCLR_DIALOGBACKGROUND);
    for (const HWND pane : m_panes) {
        RECTL frame = rectIn(pane, splitWindow()).inset(-1, -1);
        gpihFrame3D(hps, &frame, 1, SYSCLR_BUTTONDARK, SYSCLR_BUTTONLIGHT);
    }
}

MRESULT SplitBar::showSizePointer() const
{
    WinSetPointer(WinQuerySysPointer(has(SPLIT_HORIZONTAL) ? SPTR_SIZENS : SPTR_SIZEWE));
    return 0;
}

MRESULT SplitBar::drag()
{
    const RECTL bar = rectIn(m_hwnd, HWND_DESKTOP);
    const RECTL parent = rectIn(m_data.hwndParent, HWND_DESKTOP);
    const POINTL size{bar.width(), bar.height()};
    TRACKINFO track{.cxBorder = TrackBorder,
                    .cyBorder = TrackBorder,
                    .cxGrid = 1,
                    .cyGrid = 1,
                    .cxKeyboard = TrackKeyboardStep,
                    .cyKeyboard = TrackKeyboardStep,
                    .rclTrack = bar,
                    .rclBoundary = band(bar, start(parent) + static_cast<LONG>(m_data.ulLeftOrBottomLimit),
                                        start(parent) + extent(parent) - static_cast<LONG>(m_data.ulRightOrTopLimit)),
                    .ptlMinTrackSize = size,
                    .ptlMaxTrackSize = size,
                    .fs = TF_MOVE | TF_ALLINBOUNDARY};

    // Messages are dispatched while the user drags, and one of them may destroy the bar.
    const HWND hwnd = m_hwnd;
    if (!WinTrackRect(HWND_DESKTOP, &track) || !WinIsWindow(hwnd))
        return 0;
    // Percentages are rounded down, so a mere click would make the bar creep.
    if (track.rclTrack != bar)
        m_data.lPos = positionFor(start(track.rclTrack) - start(parent), extent(parent));
    layOut();
    return 0;
}

MRESULT SplitBar::paint() const
{
    const RECTL bar = windowRect(m_hwnd);
    const HPS hps = WinBeginPaint(m_hwnd, nullptr);
    WinFillRect(hps, bar, SYSCLR_INACTIVEBORDER);
    if (!has(SPLIT_SUNKEN)) {
        WinFillRect(hps, {0, bar.yTop - 1, bar.xRight, bar.yTop}, SYSCLR_BUTTONLIGHT);
        WinFillRect(hps, {0, 0, bar.xRight, 1}, SYSCLR_BUTTONDARK);
    }
    WinEndPaint(hps);
    return 0;
}

MRESULT paintSplitWindow(HWND hwnd)
{
    const HPS hps = WinBeginPaint(hwnd, nullptr);
    if (const SplitBar* bar = SplitBar::of(hwnd))
        bar->framePanes(hps);
    WinEndPaint(hps);
    return 0;
}

void createBar(HWND hwndSplit, const SPLITCDATA& data)
{
    const HWND hwnd = WinCreateWindow(hwndSplit, WC_STATIC, "", WS_VISIBLE | SS_TEXT, 0, 0, InitialSize, InitialSize,
                                      data.hwndParent, HWND_TOP, ID_SPLITBAR);
    auto bar = std::make_unique<SplitBar>(hwnd, data);
    bar->oldProcedure = WinSubclassWindow(hwnd, ctl_fnwpSplitBar);
    if (bar->oldProcedure)
        WinSetWindowPtr(hwnd, QWL_USER, bar.release());
}

} // namespace

HWND ctlCreateSplitWindow(HAB, const SPLITCDATA* data)
{
    if (!data)
        return NULLHANDLE;
    WinRegisterClass(SplitWindowClass, ctl_fnwpSplitWindow, CS_SYNCPAINT | CS_SIZEREDRAW, 0);
    const HWND hwnd = WinCreateWindow(data->hwndParent, SplitWindowClass, "", WS_VISIBLE, 0, 0, InitialSize,
                                      InitialSize, data->hwndParent, HWND_TOP, data->ulSplitWindowID);
    if (hwnd)
        createBar(hwnd, *data);
    return hwnd;
}

BOOL ctlUpdateSplitWindow(HWND hwndSplit)
{
    const SplitBar* bar = SplitBar::of(hwndSplit);
    return bar && bar->layOut();
}

LONG ctlQuerySplitPos(HWND hwndSplit)
{
    const SplitBar* bar = SplitBar::of(hwndSplit);
    return bar ? bar->position() : 0;
}

MRESULT ctl_fnwpSplitWindow(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_PAINT: return paintSplitWindow(hwnd);
    case CTLM_SETSPLITPANES:
        if (SplitBar* bar = SplitBar::of(hwnd))
            bar->setPanes(HWNDFROMMP(mp1), HWNDFROMMP(mp2));
        return 0;
    case WM_WINDOWPOSCHANGED:
        if (pointerFrom<SWP>(mp1)->fl & SWP_SIZE)
            ctlUpdateSplitWindow(hwnd);
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT ctl_fnwpSplitBar(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto* bar = os2::windowData<SplitBar>(hwnd);
    if (!bar)
        return 0;
    const PFNWP oldProcedure = bar->oldProcedure;
    switch (msg) {
    case WM_MOUSEMOVE: return bar->showSizePointer();
    case WM_BUTTON1DOWN: return bar->drag();
    case WM_PAINT: return bar->paint();
    case WM_DESTROY:
        WinSetWindowPtr(hwnd, QWL_USER, nullptr);
        delete bar;
        break;
    }
    return oldProcedure(hwnd, msg, mp1, mp2);
}
