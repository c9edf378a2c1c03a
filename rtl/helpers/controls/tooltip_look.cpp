#include "rtl/helpers/controls/tooltip_look.h"

#include "rtl/helpers/window/winh.h"

#include <os2/fonts.h>
#include <os2/pointers.h>

namespace tooltip {
namespace {

constexpr SIZEL LargestText{300, 1000};
constexpr SIZEL Margin{5, 3};
constexpr LONG ShadowOffset = 10;
constexpr LONG OutlineRounding = 8;
constexpr LONG FillRounding = 6;

bool hasStyle(HWND hwnd, ULONG style)
{
    return WinQueryWindowULong(hwnd, QWL_STYLE) & style;
}

SIZEL measure(HWND hwnd, const std::string& text)
{
    RECTL extent{0, 0, LargestText.cx, LargestText.cy};
    const HPS hps = WinGetPS(hwnd);
    winhDrawWrappedText(hps, &extent, text.c_str(), DT_WORDBREAK | DT_QUERYEXTENT);
    WinReleasePS(hps);
    return {extent.width() + 2 * Margin.cx, extent.height() + 2 * Margin.cy};
}

POINTL preferredCorner(SIZEL size, const TOOLINFO& tool, POINTL pointer)
{
    if (!(tool.ulFlags & TTF_CENTERBELOW))
        return {pointer.x - size.cx / 2, pointer.y - size.cy};
    RECTL window{};
    if (!(tool.ulFlags & TTF_IDISHWND) || !WinQueryWindowRect(tool.ulToolID, &window))
        return {0, 0};
    WinMapWindowRect(tool.ulToolID, HWND_DESKTOP, &window);
    return {window.xLeft + (window.width() - size.cx) / 2, window.yBottom - size.cy};
}

LONG lowerEdgeOf(POINTL pointer)
{
    POINTERINFO info{};
    WinQueryPointerInfo(WinQueryPointer(), &info);
    return pointer.y - info.yHotspot;
}

void drawBox(HPS hps, LONG control, const RECTL& box, LONG color, LONG rounding)
{
    GpiSetColor(hps, color);
    GpiMove(hps, {box.xLeft, box.yBottom});
    GpiBox(hps, control, {box.xRight - 1, box.yTop - 1}, rounding);
}

} // namespace

Colors colorsOf(HWND hwnd)
{
    return {winhGetColorParam(hwnd, PP_TOOLTIPTEXTCOLOR, FALSE, SYSCLR_WINDOWTEXT),
            winhGetColorParam(hwnd, PP_TOOLTIPBACKGROUNDCOLOR, FALSE, SYSCLR_ENTRYFIELD)};
}

RECTL placeFor(HWND hwnd, const std::string& text, const TOOLINFO& tool, POINTL pointer)
{
    const SIZEL size = measure(hwnd, text);
    POINTL corner = preferredCorner(size, tool, pointer);
    if (hasStyle(hwnd, TTS_AVOIDPOINTER))
        corner.y = std::min(corner.y, lowerEdgeOf(pointer) - size.cy);
    corner.x = std::min(std::max(corner.x, 0), WinQuerySysValue(SV_CXSCREEN) - size.cx);
    corner.y = std::min(std::max(corner.y, 0), WinQuerySysValue(SV_CYSCREEN) - size.cy);

    const LONG shadow = hasStyle(hwnd, TTS_SHADOW) ? ShadowOffset : 0;
    return {corner.x, corner.y - shadow, corner.x + size.cx + shadow, corner.y + size.cy};
}

void paint(HWND hwnd, const std::string& text, Colors colors)
{
    const LONG rounding = hasStyle(hwnd, TTS_ROUNDED) ? OutlineRounding : 0;
    RECTL tip{};
    WinQueryWindowRect(hwnd, &tip);
    const HPS hps = WinBeginPaint(hwnd, nullptr);

    if (hasStyle(hwnd, TTS_SHADOW)) {
        tip.xRight -= ShadowOffset;
        tip.yBottom += ShadowOffset;
        GpiSetPattern(hps, PATSYM_HALFTONE);
        drawBox(hps, DRO_FILL, tip.moved(ShadowOffset, -ShadowOffset), CLR_BLACK, rounding);
        GpiSetPattern(hps, PATSYM_DEFAULT);
    }
    drawBox(hps, DRO_FILL, tip, colors.background, FillRounding);
    drawBox(hps, DRO_OUTLINE, tip, colors.text, rounding);

    RECTL textArea = tip.inset(Margin.cx, Margin.cy);
    GpiSetBackColor(hps, colors.background);
    winhDrawWrappedText(hps, &textArea, text.c_str(), DT_WORDBREAK);
    WinEndPaint(hps);
}

} // namespace tooltip
