#pragma once
/// A push button that opens a menu. The button's owner gets the menu's commands.

#include <os2/windows.h>

/// Subclasses the button and takes its window word 0. With a menu id of 0, the owner is sent WM_COMMAND with the
/// button's id at each click, and answers the menu or NULLHANDLE.
BOOL ctlMenuButtonFromButton(HWND hwndButton, HMODULE module, ULONG menuId);

MRESULT ctl_fnwpMenuButton(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
