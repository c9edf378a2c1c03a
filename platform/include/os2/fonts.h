#pragma once
/// Fonts and text in a presentation space. Under local id 0 is the window's font, or else the dialog font.

#include <os2/graphics.h>

#include <string_view>
#include <vector>

constexpr ULONG FACESIZE = 32;

constexpr USHORT FM_DEFN_OUTLINE = 0x01;
constexpr USHORT FWEIGHT_NORMAL = 5;
constexpr USHORT FWEIGHT_BOLD = 7;

struct FONTMETRICS {
    CHAR szFamilyname[FACESIZE];
    CHAR szFacename[FACESIZE];
    LONG lMaxAscender;
    LONG lMaxDescender;
    LONG lMaxBaselineExt;
    LONG lExternalLeading;
    LONG lAveCharWidth;
    SHORT sCharSlope;
    USHORT usWeightClass;
    SHORT sXDeviceRes;
    SHORT sYDeviceRes;
    SHORT sNominalPointSize; ///< in tenths of a point
    USHORT fsDefn;
    LONG lMatch;
};

constexpr USHORT FATTR_SEL_ITALIC = 0x01;
constexpr USHORT FATTR_SEL_BOLD = 0x20;

/// Selects a font by the match number of its metrics or, when that is 0, by name. An unknown name gives the dialog
/// face.
struct FATTRS {
    USHORT fsSelection;
    LONG lMatch;
    CHAR szFacename[FACESIZE];
};

struct SIZEF {
    FIXED cx;
    FIXED cy;
};

constexpr LONG LCID_DEFAULT = 0;

/// Every font of the system. They are all outline fonts, and are measured at this size.
std::vector<FONTMETRICS> GpiQueryFonts(HPS space, LONG points);
/// Fails when the id is in use or outside 1 to 254.
BOOL GpiCreateLogFont(HPS space, LONG id, const FATTRS& attributes);
/// Fails for the current font.
BOOL GpiDeleteSetId(HPS space, LONG id);
/// The ids in use, ascending.
BOOL GpiQuerySetIds(HPS space, std::vector<LONG>* ids);
BOOL GpiSetCharSet(HPS space, LONG id);
/// Sets the size, in pixels to the em, of all fonts but the default one.
BOOL GpiSetCharBox(HPS space, SIZEF box);
BOOL GpiQueryFontMetrics(HPS space, FONTMETRICS* metrics);

constexpr ULONG CHS_CLIP = 0x0010;
constexpr ULONG CHS_UNDERSCORE = 0x0200;
constexpr ULONG CHS_STRIKEOUT = 0x0400;

/// The box of a text whose baseline starts at (0, 0): yTop is the ascender and yBottom the negated descender.
BOOL GpiQueryTextBox(HPS space, std::string_view text, RECTL* box);
/// Draws with the baseline's start at the current position, which moves to the text's end. `clip` is for CHS_CLIP.
BOOL GpiCharStringPos(HPS space, const RECTL* clip, ULONG options, std::string_view text);
BOOL GpiCharString(HPS space, std::string_view text);

constexpr ULONG DT_QUERYEXTENT = 0x0002; ///< draws nothing, and makes the rectangle that of the line
constexpr ULONG DT_TEXTATTRS = 0x0040;   ///< the space's colours in place of those given
constexpr ULONG DT_CENTER = 0x0100;
constexpr ULONG DT_RIGHT = 0x0200;
constexpr ULONG DT_VCENTER = 0x0400;
constexpr ULONG DT_HALFTONE = 0x1000;
constexpr ULONG DT_MNEMONIC = 0x2000; ///< for static controls: a tilde marks the mnemonic
constexpr ULONG DT_WORDBREAK = 0x4000;
constexpr ULONG DT_ERASERECT = 0x8000;

/// Draws the first line of a text, clipped to the rectangle. Returns the bytes that it took, its line end included.
LONG WinDrawText(HPS space, std::string_view text, RECTL* rectangle, LONG foreground, LONG background, ULONG flags);
