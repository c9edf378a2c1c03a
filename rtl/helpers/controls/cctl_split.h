#pragma once
/// A window that divides its area between two panes, with a bar that the user drags.

#include <os2/windows.h>

/// mp1 the left or bottom pane, mp2 the right or top pane. Both become children of the split window.
constexpr ULONG CTLM_SETSPLITPANES = WM_USER + 500;

constexpr ULONG SPLIT_HORIZONTAL = 0x0001; ///< the panes lie below and above the bar, else left and right of it
constexpr ULONG SPLIT_PERCENTAGE = 0x0002; ///< the position is in percent of the extent
constexpr ULONG SPLIT_SUNKEN = 0x0100;     ///< a sunken frame around each pane, and a flat bar

constexpr ULONG ID_SPLITBAR = 5000;

struct SPLITCDATA {
    ULONG ulSplitWindowID;
    ULONG ulFlags;             ///< SPLIT_*; other bits are ignored
    LONG lPos;                 ///< from the left or bottom edge; 0 or less counts from the other edge
    ULONG ulLeftOrBottomLimit; ///< how near to that edge the bar can be dragged
    ULONG ulRightOrTopLimit;
    HWND hwndParent; ///< also the owner, and the bounds of dragging
};

extern "C" {

/// The caller then sizes the window, sends it CTLM_SETSPLITPANES and calls ctlUpdateSplitWindow.
HWND ctlCreateSplitWindow(HAB hab, const SPLITCDATA* data);

/// Lays out the bar and the panes.
BOOL ctlUpdateSplitWindow(HWND hwndSplit);

/// The position in the form of SPLITCDATA::lPos; 0 for a window without a bar.
LONG ctlQuerySplitPos(HWND hwndSplit);
}

MRESULT ctl_fnwpSplitWindow(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT ctl_fnwpSplitBar(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
