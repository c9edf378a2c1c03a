/*
 * Draws a pie chart in a subclassed static control. New data is turned into segments with rounded
 * angles; new data, a new style, a new size or changed presentation parameters throw away the
 * drawn bitmap and the segments' regions. The next paint or hit test builds both again in one go,
 * as the regions are a by-product of drawing. Painting then copies the bitmap and, with the focus,
 * frames the selected segment by its region.
 */
#include "rtl/helpers/controls/cctl_chart.h"

#include "rtl/helpers/controls/subclass.h"
#include "rtl/helpers/window/gpih_memory.h"
#include "rtl/helpers/window/winh.h"

#include <os2/regions.h>

#include <cmath>
#include <numbers>

namespace {

constexpr PCSZ DefaultFont = "8.Helv";
constexpr PCSZ NoValues = "Error, no values set";
constexpr LONG FullCircle = 360;
constexpr LONG SelectionThickness = 2;
constexpr double DescriptionDistance = 2.0 / 3;
/// Keeps the coordinates of an arc within bounds.
constexpr double LargestScale = 100;

struct Segment {
    /// In whole degrees.
    LONG start;
    LONG sweep;
    LONG color;
    std::string description;
    /// Where it lies on top of the pie.
    gpih::Owned<GpiDestroyRegion> region;
};

/// Also takes what is not a number.
double limited(double value, double highest)
{
    // Comparing NaN gives false, so it ends at 0 like a negative value.
    return value > 0 ? std::min(value, highest) : 0;
}

/// None when the values add up to nothing. The borders are rounded, not the widths, so that no gap is left.
std::vector<Segment> segmentsOf(const CHARTDATA& data)
{
    double total = 0;
    for (ULONG i = 0; i < data.cValues; ++i)
        total += data.padValues[i];
    std::vector<Segment> segments;
    double angle = data.usStartAngle;
    // Three equal values over 100 degrees from 0 have their borders at 33.3, 66.7 and 100, rounded
    // to 33, 67 and 100: the widths are 33, 34 and 33 and add up to 100. The total is tested in
    // the loop's condition, so nothing is divided by 0.
    for (ULONG i = 0; i < data.cValues && total > 0; ++i) {
        const auto start = LONG(std::lround(angle));
        angle += limited(data.usSweepAngle * (data.padValues[i] / total), FullCircle);
        const PCSZ description = data.papszDescriptions ? data.papszDescriptions[i] : nullptr;
        segments.push_back({start % FullCircle, LONG(std::lround(angle)) - start, data.palColors[i],
                            description ? description : "", gpih::Owned<GpiDestroyRegion>()});
    }
    return segments;
}

LONG darkened(LONG color)
{
    color = WinQuerySysColor(color);
    gpihScaleRGB(reinterpret_cast<BYTE*>(&color), 1, 2);
    return color;
}

class Chart {
public:
    explicit Chart(HWND hwnd) : m_hwnd(hwnd) {}

    MRESULT setData(const CHARTDATA* data);
    MRESULT setStyle(const CHARTSTYLE* style);
    MRESULT redraw();
    LONG segmentAt(POINTL point);
    MRESULT press(POINTL point);
    void setFocus(bool focus);
    MRESULT paint();

    PFNWP oldProcedure = nullptr;

private:
    LONG foreground() const { return winhGetColorParam(m_hwnd, PP_FOREGROUNDCOLOR, TRUE, SYSCLR_WINDOWTEXT); }
    LONG background() const { return winhGetColorParam(m_hwnd, PP_BACKGROUNDCOLOR, TRUE, SYSCLR_DIALOGBACKGROUND); }
    RECTL area() const;

    void makeBitmap();
    void drawPie(HPS hps, const RECTL& whole);
    void drawLayer(HPS hps, POINTL centre, bool onTop);
    void drawDescriptions(HPS hps, POINTL centre, const ARCPARAMS& radii) const;

    const HWND m_hwnd;
    // Also true with values that add up to 0, although there are no segments then; paint() shows
    // the bare background instead of the message.
    bool m_hasValues = false;
    std::vector<Segment> m_segments;
    CHARTSTYLE m_style{};
    gpih::Bitmap m_bitmap;
    // An index into m_segments, so setData() must reset it when they are replaced.
    LONG m_selected = CHART_NO_SEGMENT;
    bool m_hasFocus = false;
};

MRESULT Chart::setData(const CHARTDATA* data)
{
    m_hasValues = data && data->cValues > 0 && data->padValues && data->palColors;
    m_segments = m_hasValues ? segmentsOf(*data) : std::vector<Segment>();
    m_selected = CHART_NO_SEGMENT;
    return redraw();
}

MRESULT Chart::setStyle(const CHARTSTYLE* style)
{
    if (style)
        m_style = *style;
    return redraw();
}

MRESULT Chart::redraw()
{
    // Bitmap and regions must go together: makeBitmap() does nothing while a bitmap exists, so
    // regions dropped alone would stay missing.
    m_bitmap.reset();
    for (Segment& segment : m_segments)
        segment.region.reset();
    WinInvalidateRect(m_hwnd, nullptr, FALSE);
    return 0;
}

LONG Chart::segmentAt(POINTL point)
{
    // The regions exist only after drawing, and the question may come before the first paint.
    makeBitmap();
    const auto found =
        std::ranges::find_if(m_segments, [&](const Segment& segment) { return GpiPtInRegion(segment.region, point); });
    return found == m_segments.end() ? CHART_NO_SEGMENT : LONG(found - m_segments.begin());
}

MRESULT Chart::press(POINTL point)
{
    if (!(m_style.flStyle & CHART_SELECTABLE)) {
        WinSetActiveWindow(m_hwnd);
        return TRUE;
    }
    // A click beside the pie clears the selection, since segmentAt() then gives CHART_NO_SEGMENT.
    if (const LONG segment = segmentAt(point); std::exchange(m_selected, segment) != segment)
        WinInvalidateRect(m_hwnd, nullptr, FALSE);
    WinSetFocus(m_hwnd);
    return TRUE;
}

void Chart::setFocus(bool focus)
{
    if (!(m_style.flStyle & CHART_SELECTABLE))
        return;
    m_hasFocus = focus;
    if (m_selected != CHART_NO_SEGMENT)
        WinInvalidateRect(m_hwnd, nullptr, FALSE);
}

MRESULT Chart::paint()
{
    makeBitmap();
    RECTL whole = area();
    const HPS hps = WinBeginPaint(m_hwnd, nullptr);
    if (!m_hasValues)
        WinDrawText(hps, NoValues, &whole, CLR_BLACK, CLR_WHITE, DT_CENTER | DT_VCENTER | DT_ERASERECT);
    else if (!WinDrawBitmap(hps, m_bitmap, nullptr, whole, DBM_NORMAL))
        WinFillRect(hps, whole, background()); // the pie of the previous values must not stay
    // The selection is framed on the window and not in the bitmap, so that changing it needs no
    // new drawing of the pie.
    if (m_hasFocus && m_selected != CHART_NO_SEGMENT) {
        GpiSetColor(hps, foreground());
        GpiFrameRegion(hps, m_segments[m_selected].region, SelectionThickness);
    }
    WinEndPaint(hps);
    return 0;
}

RECTL Chart::area() const
{
    RECTL whole{};
    WinQueryWindowRect(m_hwnd, &whole);
    return whole;
}

void Chart::makeBitmap()
{
    // Without segments the bitmap stays null, and paint() falls back to the background.
    if (m_bitmap || m_segments.empty())
        return;
    m_bitmap.reset(gpih::drawNewBitmap({area().width(), area().height()}, [this](HPS hps, const RECTL& whole) {
        drawPie(hps, whole);
        return TRUE;
    }));
}

void Chart::drawPie(HPS hps, const RECTL& whole)
{
    WinFillRect(hps, whole, background());
    // The depth is capped at the height so that the vertical radius cannot be negative. With a
    // height of 200 and a depth of 20 the radius is 90; 19 dark layers rise from y = 90 to 108,
    // and the top lies at 109 and, at a scale of 1.0, reaches 199.
    const LONG depth = m_style.flStyle & CHART_3D ? LONG(std::min<ULONG>(m_style.ulDepth, whole.height())) : 0;
    const ARCPARAMS radii{whole.width() / 2, (whole.height() - depth) / 2};
    GpiSetArcParams(hps, radii);

    POINTL centre{radii.lP, radii.lQ};
    for (LONG layer = 1; layer < depth; ++layer, ++centre.y)
        drawLayer(hps, centre, false);
    drawLayer(hps, centre, true);
    if (m_style.flStyle & CHART_DESCRIPTIONS)
        drawDescriptions(hps, centre, radii);
}

void Chart::drawLayer(HPS hps, POINTL centre, bool onTop)
{
    const auto scale = FIXED(limited(m_style.dPieScale, LargestScale) * FixedOne);
    for (Segment& segment : m_segments) {
        GpiMove(hps, centre);
        // The arc is joined to the current position, the centre, by a line, and turning the path
        // into a region closes it to a slice.
        GpiBeginPath(hps);
        GpiPartialArc(hps, centre, scale, segment.start * FixedOne, segment.sweep * FixedOne);
        // Replaced with each layer, so the top layer must be drawn last: its region is the one
        // that clicks and the selection frame use.
        segment.region.reset(GpiPathToRegion(hps));
        GpiSetColor(hps, onTop ? segment.color : darkened(segment.color));
        GpiPaintRegion(hps, segment.region);
    }
}

void Chart::drawDescriptions(HPS hps, POINTL centre, const ARCPARAMS& radii) const
{
    LONG points = 0;
    GpiSetCharSet(hps, gpihMatchWindowFont(m_hwnd, TRUE, hps, DefaultFont, nullptr, &points));
    gpihSetFontPointSize(hps, points);
    GpiSetColor(hps, foreground());

    const double distance = limited(m_style.dDescriptionScale, LargestScale) * DescriptionDistance;
    for (const Segment& segment : m_segments) {
        // The middle of the segment in radians: from 90 degrees over 60 it is 120 degrees, about
        // 2.09.
        const double angle = (segment.start + segment.sweep / 2.0) * 2 * std::numbers::pi / FullCircle;
        RECTL box{};
        GpiQueryTextBox(hps, segment.description, &box);
        // Centres the text on that point. The text starts at its baseline: with a top of 12 and a
        // bottom of -4 it is set 4 pixels lower.
        GpiMove(hps, {centre.x + LONG(radii.lP * distance * std::cos(angle)) - box.width() / 2,
                      centre.y + LONG(radii.lQ * distance * std::sin(angle)) - (box.yTop + box.yBottom) / 2});
        GpiCharString(hps, segment.description);
    }
}

} // namespace

BOOL ctlChartFromStatic(HWND hwndStatic)
{
    return ctl::attach(hwndStatic, ctl_fnwpChart, std::make_unique<Chart>(hwndStatic)) != nullptr;
}

MRESULT ctl_fnwpChart(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto* chart = os2::windowData<Chart>(hwnd);
    if (!chart)
        return 0;
    switch (msg) {
    case CHTM_SETDATA: return chart->setData(pointerFrom<CHARTDATA>(mp1));
    case CHTM_SETSTYLE: return chart->setStyle(pointerFrom<CHARTSTYLE>(mp1));
    case CHTM_SEGMENTFROMPOINT: return MPFROMLONG(chart->segmentAt(POINTFROMMP(mp1)));
    case WM_BUTTON1DOWN: return chart->press(POINTFROMMP(mp1));
    // Messages that break out of the switch go on to the old procedure as well; the others end
    // with the chart's answer.
    case WM_SETFOCUS: chart->setFocus(mp2); break;
    case WM_PRESPARAMCHANGED: chart->redraw(); break;
    case WM_WINDOWPOSCHANGED:
        // A mere move leaves the bitmap valid.
        if (pointerFrom<SWP>(mp1)->fl & SWP_SIZE)
            chart->redraw();
        break;
    case WM_PAINT: return chart->paint();
    case WM_DESTROY: return ctl::detach(hwnd, chart);
    }
    return chart->oldProcedure(hwnd, msg, mp1, mp2);
}
