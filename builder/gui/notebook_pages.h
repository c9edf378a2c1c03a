#pragma once
/// The pages of the two notebooks. Each takes the notebook's NOTEBOOKPARAM as its create parameter.

#include "builder/gui/notebooks.h"

constexpr ULONG PGM_SHOWPCKSCRIPT = WM_USER + 200;
/// To the CONFIGSYS page: mp1 the modifiers, which decide what buttons are enabled; mp2 whether to check theirs.
constexpr ULONG PGM_SETMODIFIERS = WM_USER + 202;
constexpr ULONG PGM_SHOWSCRIPT = WM_USER + 210;
/// To every page: store what has been typed, though the field may still have the focus.
constexpr ULONG PGM_STOREFIELDS = WM_USER + 211;

/// Makes an element page show its selected element. The number depends on the page.
namespace PGM_SHOWSELECTED {
constexpr ULONG ConfigSys = WM_USER + 201;
constexpr ULONG CreateObject = WM_USER + 203;
constexpr ULONG Class = WM_USER + 204;
constexpr ULONG Requires = WM_USER + 206;
constexpr ULONG Execute = WM_USER + 207;
constexpr ULONG ClearProfile = WM_USER + 208;
constexpr ULONG WriteProfile = WM_USER + 209;
} // namespace PGM_SHOWSELECTED

// The package notebook

MRESULT fnwpPageGeneral(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT fnwpPageDescription(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT fnwpPageKeywords(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT fnwpPagePckScript(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/// Edits one of the package's lists; the id of the page says which.
MRESULT fnwpElementPage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
constexpr PFNWP fnwpPageCreateObject = fnwpElementPage;
constexpr PFNWP fnwpPageRegisterClass = fnwpElementPage;
constexpr PFNWP fnwpPageReplaceClass = fnwpElementPage;
constexpr PFNWP fnwpPageRequires = fnwpElementPage;
constexpr PFNWP fnwpPageExecute = fnwpElementPage;
constexpr PFNWP fnwpPageClearProfile = fnwpElementPage;
constexpr PFNWP fnwpPageWriteProfile = fnwpElementPage;
/// An element page that also keeps its modifier buttons consistent.
MRESULT fnwpPageConfigSys(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The script notebook

MRESULT fnwpPageDorvakTag(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT fnwpPagePageTag(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT fnwpPageScript(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
