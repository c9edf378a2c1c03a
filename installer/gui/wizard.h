#pragma once
/// The window that leads through the pages of an archive's script; guiMainWindow() runs it.

#include <os2/messages.h>

/// Calls guiTurnToPage with mp1 and mp2.
constexpr ULONG WM_TURN_TO_PAGE = WM_USER + 1;

/// Shows a page of the running wizard. With `push`, Back will lead to the one that is left. Throws FEFatalErrorExcpt
/// when the script has no such page.
void guiTurnToPage(ULONG index, bool push);

/// The procedure of the wizard and of its four pages.
MRESULT gui_fnwpPages(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
