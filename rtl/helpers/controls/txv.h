#pragma once
/// The text view: a read-only window for formatted text. Its window text is in the format of txv_escapes.h, where LF
/// ends a paragraph and CR breaks a line.

#include <os2/windows.h>

constexpr PCSZ WC_XTEXTVIEW = "XTextViewClass";

// The styles of TXVCDATA.
constexpr ULONG TXVS_VSCROLL = 0x0100;
constexpr ULONG TXVS_HSCROLL = 0x0200;
/// The bar is shown only while the text needs it.
constexpr ULONG TXVS_AUTOVHIDE = 0x0400;
constexpr ULONG TXVS_AUTOHHIDE = 0x0800;

/// A text view's control data. Distances are in pixels.
struct TXVCDATA {
    /// The size of the record, in the low 16 bits.
    ULONG cbData;
    ULONG flStyle;
    ULONG ulXBorder;
    ULONG ulYBorder;
    /// How far a line or column scrolls; 0 is the default.
    ULONG ulVScrollLine;
    ULONG ulHScrollLine;
};
static_assert(sizeof(TXVCDATA) == 24);

/// How paragraphs look until an escape says otherwise, in pixels. All zero in a new view.
struct TXVFORMAT {
    BOOL fWordWrap;
    LONG lLeftMargin;
    LONG lReserved;
    /// Added to the margin in the first line of a paragraph that has space before it.
    LONG lFirstLineOffset;
    LONG lSpaceBefore;
    LONG lSpaceAfter;
};
static_assert(sizeof(TXVFORMAT) == 24);

constexpr ULONG TXVM_QUERYFORMAT = WM_USER + 1022;  ///< mp1 0, mp2 TXVFORMAT; answers TRUE
constexpr ULONG TXVM_SETFORMAT = WM_USER + 1023;    ///< mp1 0, mp2 TXVFORMAT, or null for all zero; answers TRUE
constexpr ULONG TXVM_SETWORDWRAP = WM_USER + 1024;  ///< mp1 BOOL
constexpr ULONG TXVM_QUERYCDATA = WM_USER + 1025;   ///< mp1 TXVCDATA with its size filled in
constexpr ULONG TXVM_SETCDATA = WM_USER + 1026;     ///< mp1 TXVCDATA; takes effect with the next layout
constexpr ULONG TXVM_JUMPTOANCHOR = WM_USER + 1027; ///< mp1 the anchor's name

/// Posted to the owner in WM_CONTROL, with the link's number in mp2.
constexpr USHORT TXVN_LINKCLICKED = 1;

extern "C" {

BOOL txvRegisterTextView(HAB hab);

/// Destroys a child window and creates a text view with its id, position, font and colours. NULLHANDLE when there is
/// no such child.
HWND txvReplaceWithTextView(HWND parent, USHORT id, ULONG windowStyle, ULONG viewStyle, USHORT border);

/// Prepares a plain text for a view: drops CR, turns each tab into `tabSize` blanks and appends LF. Frees the heap
/// text and puts a new one in its place.
void txvStripLinefeeds(PSZ* text, ULONG tabSize);

} // extern "C"

MRESULT txv_fnwpTextView(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/// Returns the first CR, LF or NUL at the cursor, which moves behind that line end. `length` is the line's.
PCSZ txvNextLine(PCSZ* cursor, ULONG* length);

// The results of txvPrintWindow.
constexpr ULONG TXV_PRINTED = 0;
constexpr ULONG TXV_PRINT_NO_VIEW = 1;
constexpr ULONG TXV_PRINT_NO_PRINTER = 2;
constexpr ULONG TXV_PRINT_NO_FORM = 3;
constexpr ULONG TXV_PRINT_NO_SPACE = 4;

/// Called after each page but the last, with its number and 0. FALSE ends the document there.
using PFNTXVPAGE = BOOL (*)(ULONG page, ULONG reserved);

/// Prints a view's text on the default printer. The callback may be null.
ULONG txvPrintWindow(HWND view, PCSZ documentName, PFNTXVPAGE callback);
