#pragma once
/// The windows of the database browser, and the messages by which they reach one another.

#include <os2/messages.h>

#include <atomic>

/// All null while the browser is not open.
struct BrowserWindows {
    HWND frame = NULLHANDLE;
    std::atomic<HWND> packagesPane = NULLHANDLE; ///< the database thread posts to it
    HWND filesPane = NULLHANDLE;
};

inline BrowserWindows G_browser;

/// To the files pane: mp1 the FEDBPackage to show, or null.
constexpr ULONG WM_SHOW_PACKAGE = WM_USER + 1;
/// To the packages pane: mp1 an FEDBPackage whose result is known; mp2 whether it may have lost files and items.
constexpr ULONG WM_PACKAGE_DONE = WM_USER + 2;
/// To the packages pane: mp1 the FEDBPackage that has left the database.
constexpr ULONG WM_PACKAGE_REMOVED = WM_USER + 11;

MRESULT gui_fnwpDBMainFrame(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT gui_fnwpDBPackages(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT gui_fnwpDBFiles(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/// Puts the check marks at the chosen views, as far as the menu has them.
void guiCheckViews(HWND menu);

/// For WM_CHAR: true when it was the Tab key, which moves the focus to the other pane.
bool guiSwitchPaneByKey(MPARAM mp1, MPARAM mp2);
