#pragma once
/// The window beside the package page that compares each drive's free space with what the packages need.

#include <os2/messages.h>

/// Lists the drives; the window posts this to itself.
constexpr ULONG WM_FILL_DRIVES = WM_USER + 2;
/// mp1 TRUE brings the window up to date and shows it, FALSE hides it.
constexpr ULONG WM_SHOW_DRIVES = WM_USER + 3;

MRESULT gui_fnwpDriveInfo(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/// Brings the window and G_DvkGlobals.drivesHaveSpace up to date without showing it.
void guiCheckDriveSpace(HWND driveWindow);
