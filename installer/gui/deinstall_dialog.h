#pragma once
/// The dialog in which the user chooses what a de-installation does.

#include "installer/engine/fe_package_db.h"

#include <os2/messages.h>

constexpr LONG DeinstallCancelled = -1;

/// Returns the chosen DEINSTALL_* flags, with the items to undo selected. Refuses packages that others need.
LONG guiConfirmDeinstall(HWND owner, const FEDBPackageList& packages);

MRESULT gui_fnwpDeinstall(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
/// For a list box in which the mouse selects nothing. Its word 0 holds the procedure that this replaces.
MRESULT gui_fnwpReadOnlyList(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
