#pragma once
/// The dialogs in which a page of the installer is edited, one for each type of page.

#include "builder/gui/notebooks.h"

/// The create parameter is the SCPageTag, which changes only with OK; its type says which fields there are.
MRESULT fnwpPageDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
constexpr PFNWP fnwpTextPageDlg = fnwpPageDlg;
constexpr PFNWP fnwpReadmePageDlg = fnwpPageDlg;
constexpr PFNWP fnwpContainerPageDlg = fnwpPageDlg;
constexpr PFNWP fnwpConfigurePageDlg = fnwpPageDlg;

/// Runs the dialog for the page's type, if there is one, and returns whether it ended with OK.
bool runPageDialog(HWND owner, SCPageTag& page);
