#include "rtl/helpers/controls/cctl_progress.h"

#include "rtl/helpers/controls/subclass.h"
#include "rtl/helpers/window/gpih.h"

#include <os2/fonts.h>
#include <os2/format.h>

#include <memory>

namespace {

constexpr USHORT RaisedFrameWidth = 2;
/// A bar that is no longer than this is shown as a sliver.
constexpr LONG SliverWidth = 3;
constexpr LONG FlatSliverWidth = 1;
/// Lifts the baseline for the part of the text's box that lies below it.
constexpr LONG BaselineLift = 2;

class ProgressBar {
public:
    ProgressBar(HWND hwnd, ULONG attributes) : m_hwnd(hwnd), m_attributes(attributes)
    {
        WinQueryWindowRect(hwnd, &m_well);
        --m_well.xRight;
        --m_well.yTop;
    }

    MRESULT update(ULONG current, ULONG maximum);
    MRESULT repaint();

    PFNWP oldProcedure = nullptr;

private:
    ULONG shareOf(ULONG whole) const { return static_cast<ULONG>(std::uint64_t{whole} * m_current / m_maximum); }

    void paint(HPS hps);
    void paintWell(HPS hps);
    void paintBar(HPS hps) const;

    const HWND m_hwnd;
    const ULONG m_attributes;
    RECTL m_well{};
    ULONG m_current = 0;
    ULONG m_maximum = 1;
    LONG m_filled = 0;
    LONG m_lastPainted = 0;
};

MRESULT ProgressBar::update(ULONG current, ULONG maximum)
{
    if (current == m_current && maximum == m_maximum)
        return 0;
    m_current = std::min(current, maximum);
    m_maximum = std::max<ULONG>(maximum, 1);
    m_filled = static_cast<LONG>(shareOf(std::max(m_well.width(), 0)));
    if (m_filled != m_lastPainted) {
        const HPS hps = WinGetPS(m_hwnd);
        paint(hps);
        WinReleasePS(hps);
    }
    return 0;
}

MRESULT ProgressBar::repaint()
{
    const HPS hps = WinBeginPaint(m_hwnd, nullptr);
    paint(hps);
    WinEndPaint(hps);
    return 0;
}

void ProgressBar::paint(HPS hps)
{
    const bool onlyGrew = m_filled > m_lastPainted;
    if (!onlyGrew)
        paintWell(hps);
    m_lastPainted = m_filled;
    if (!(m_attributes & PROGRESS_PERCENTAGE)) {
        paintBar(hps);
        return;
    }

    const std::string text = os2::format("%u %%", shareOf(100));
    RECTL box{};
    GpiQueryTextBox(hps, text, &box);
    const POINTL start{m_well.xLeft + (m_well.width() - box.width()) / 2,
                       m_well.yBottom + BaselineLift + (m_well.height() - box.height()) / 2};
    box = box.moved(start.x, start.y);
    if (onlyGrew && m_filled < box.xRight)
        WinFillRect(hps, box.intersected(m_well), SYSCLR_SCROLLBAR);
    paintBar(hps);
    GpiSetColor(hps, SYSCLR_BUTTONDEFAULT);
    GpiMove(hps, start);
    GpiCharString(hps, text);
}

void ProgressBar::paintWell(HPS hps)
{
    RECTL border{0, 0, m_well.xRight + 1, m_well.yTop + 1};
    gpihFrame3D(hps, &border, 1, SYSCLR_BUTTONDARK, SYSCLR_BUTTONLIGHT);
    m_well.xLeft = m_well.yBottom = 1;
    WinFillRect(hps, m_well, SYSCLR_SCROLLBAR);
}

void ProgressBar::paintBar(HPS hps) const
{
    const bool raised = m_attributes & PROGRESS_3D;
    const LONG sliverEnd = m_well.xLeft + (raised ? SliverWidth : FlatSliverWidth);
    // This rectangle includes its right and top edges.
    RECTL bar{m_well.xLeft, m_well.yBottom, m_filled > m_well.xLeft + SliverWidth ? m_filled : sliverEnd,
              m_well.yTop - 1};
    if (raised) {
        RECTL frame{bar.xLeft, bar.yBottom, bar.xRight + 1, bar.yTop + 1};
        gpihFrame3D(hps, &frame, RaisedFrameWidth, SYSCLR_BUTTONLIGHT, SYSCLR_BUTTONDARK);
        bar = bar.inset(RaisedFrameWidth, RaisedFrameWidth);
    }
    if (bar.xRight > bar.xLeft)
        gpihPaintBox(hps, DRO_OUTLINEFILL, &bar, SYSCLR_BUTTONMIDDLE);
}

} // namespace

BOOL ctlProgressBarFromStatic(HWND hwndStatic, ULONG attributes)
{
    if (!ctl::attach(hwndStatic, ctl_fnwpProgressBar, std::make_unique<ProgressBar>(hwndStatic, attributes)))
        return FALSE;
    WinInvalidateRect(hwndStatic, nullptr, FALSE);
    return TRUE;
}

MRESULT ctl_fnwpProgressBar(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto* bar = os2::windowData<ProgressBar>(hwnd);
    if (!bar)
        return 0;
    const PFNWP oldProcedure = bar->oldProcedure;
    switch (msg) {
    case CTLM_UPDATEPROGRESS: return bar->update(static_cast<ULONG>(mp1), static_cast<ULONG>(mp2));
    case WM_PAINT: return bar->repaint();
    case WM_DESTROY:
        WinSetWindowPtr(hwnd, QWL_USER, nullptr);
        delete bar;
        break;
    }
    return oldProcedure(hwnd, msg, mp1, mp2);
}
