/*
 * Finds fonts by name and size, makes logical fonts of them and draws and measures text. A
 * window's font setting is split by gpihParseFontSpec and goes through gpihMatchFont, where
 * chooseFont picks among the system's fonts and gpihNextFreeLcid supplies the id. Bitmap fonts
 * come in fixed sizes, whereas an outline font gets its size from the character box that
 * gpihSetFontPointSize sets.
 */
#include "rtl/helpers/window/gpih.h"

#include <os2/windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr LONG PointsPerInch = 72;

bool hasStyle(const FONTMETRICS& font, ULONG selection)
{
    // Both properties must agree exactly: a bold font is refused when no bold one was asked for.
    return font.usWeightClass == (selection & FATTR_SEL_BOLD ? FWEIGHT_BOLD : FWEIGHT_NORMAL) &&
           (font.sCharSlope != 0) == bool(selection & FATTR_SEL_ITALIC);
}

bool fitsDevice(const FONTMETRICS& font, LONG points)
{
    // Metrics give the nominal size in tenths of a point, so 12 points are compared as 120. The
    // resolutions must agree too, because the pixels of a bitmap font are made for one device.
    return font.sNominalPointSize == std::int64_t(points) * 10 &&
           font.sXDeviceRes == DevQueryCaps(CAPS_HORIZONTAL_FONT_RES) &&
           font.sYDeviceRes == DevQueryCaps(CAPS_VERTICAL_FONT_RES);
}

/// A bitmap font of the very size, else the first outline font of the style.
const FONTMETRICS* chooseFont(const std::vector<FONTMETRICS>& fonts, LONG points, BOOL family, std::string_view name,
                              ULONG selection)
{
    // The result points into the list, which has to outlive it.
    const FONTMETRICS* chosen = nullptr;
    for (const auto& font : fonts) {
        if (name != (family ? font.szFamilyname : font.szFacename))
            continue;
        const bool outline = font.fsDefn & FM_DEFN_OUTLINE;
        // A bitmap font ends the search even if an outline font was found before. Its style is not
        // checked, because gpihMatchFont passes the wanted style on with the font's attributes.
        if (!outline && fitsDevice(font, points))
            return &font;
        if (outline && !chosen && hasStyle(font, selection))
            chosen = &font;
    }
    return chosen;
}

FIXED pixelsFor(LONG points, LONG resolutionIndex)
{
    // At 120 dots per inch, 12 points are 12 * 120 / 72 = 20 pixels, times FixedOne. The 64 bits
    // keep the product from overflowing before the division, and the clamp keeps the result within
    // a FIXED.
    const std::int64_t pixels = std::int64_t(points) * DevQueryCaps(resolutionIndex) * FixedOne / PointsPerInch;
    return FIXED(std::clamp<std::int64_t>(pixels, 0, INT32_MAX));
}

} // namespace

LONG gpihDrawLongText(HPS hps, const POINTL* start, const RECTL* clip, ULONG options, LONG count, PCSZ text)
{
    constexpr std::size_t PieceSize = 512;
    // A negative count would turn into a huge length, so it is taken as 0.
    const std::string_view whole(text, std::max(count, 0));
    LONG result = 0;
    GpiMove(hps, *start);
    // GPI takes at most 512 characters in a call. Each piece continues at the current position
    // that the one before has moved on: 1200 characters are drawn as 512, 512 and 176.
    for (std::size_t done = 0; done < whole.size(); done += PieceSize)
        result = GpiCharStringPos(hps, clip, options, whole.substr(done, PieceSize));
    return result;
}

BOOL gpihParseFontSpec(PCSZ spec, ULONG* size, PCSZ* face)
{
    // Only the first period separates, so the face name may contain others. The number ends there
    // too: "9.WarpSans" gives 9.
    const PCSZ period = spec ? std::strchr(spec, '.') : nullptr;
    if (!period)
        return FALSE;
    *size = ULONG(std::strtoul(spec, nullptr, 10));
    *face = period + 1;
    return TRUE;
}

BOOL gpihSetFontPointSize(HPS hps, LONG points)
{
    return GpiSetCharBox(hps, {pixelsFor(points, CAPS_HORIZONTAL_FONT_RES), pixelsFor(points, CAPS_VERTICAL_FONT_RES)});
}

LONG gpihLineHeight(HPS hps, PCSZ)
{
    constexpr LONG Fallback = 15;
    FONTMETRICS metrics;
    return GpiQueryFontMetrics(hps, &metrics) ? metrics.lExternalLeading + metrics.lMaxBaselineExt : Fallback;
}

LONG gpihMatchFont(HPS hps, LONG points, BOOL family, PCSZ name, ULONG selection, FONTMETRICS* metrics)
{
    const auto fonts = GpiQueryFonts(hps, points);
    const FONTMETRICS* chosen = chooseFont(fonts, points, family, name, selection);
    const bool outline = chosen && (chosen->fsDefn & FM_DEFN_OUTLINE);

    // An outline face has its style in itself.
    FATTRS attributes{USHORT(outline ? 0 : selection), chosen ? chosen->lMatch : 0};
    // An outline font is named by its face even if it was found by its family, since the face
    // carries the style. The copy adds no terminator; stopping at FACESIZE - 1 keeps the zero
    // already at the end.
    std::string_view(outline ? chosen->szFacename : name).copy(attributes.szFacename, FACESIZE - 1);
    if (chosen && metrics)
        *metrics = *chosen;

    const LONG id = gpihNextFreeLcid(hps);
    GpiCreateLogFont(hps, id, attributes);
    return id;
}

LONG gpihMatchWindowFont(HWND hwnd, BOOL inherit, HPS hps, PCSZ defaultSpec, FONTMETRICS* metrics, LONG* size)
{
    constexpr ULONG MaxSpecLength = 200;
    // The buffer begins as an empty string. If the window has no font setting, it contains no
    // period, and the default is parsed instead.
    char ownSpec[MaxSpecLength + 1] = {};
    WinQueryPresParam(hwnd, PP_FONTNAMESIZE, MaxSpecLength, ownSpec, inherit ? 0 : QPF_NOINHERIT);

    ULONG points;
    PCSZ face;
    if (!gpihParseFontSpec(ownSpec, &points, &face) && !gpihParseFontSpec(defaultSpec, &points, &face))
        return 0;
    if (size)
        *size = LONG(points);
    return gpihMatchFont(hps, LONG(points), FALSE, face, 0, metrics);
}

LONG gpihNextFreeLcid(HPS hps)
{
    std::vector<LONG> used;
    if (!GpiQuerySetIds(hps, &used))
        return -1;
    // The search starts at 1 because 0 is the default font.
    LONG id = 1;
    // The binary search relies on ids in ascending order. With 1, 2 and 4 in use, the result is 3.
    while (std::ranges::binary_search(used, id))
        ++id;
    return id;
}
